/*
 * Keeps the drag layer in a service slot that belongs to the run, and picks the way to set a
 * machine's state by whether it is initialised.
 */
#include "game/level/vt_help_utils.h"

#include "engine/core/run.h"
#include "engine/fsm/state_machine.h"
#include "game/core/game_language.h"

namespace escape {

namespace {
struct ItemDragLayerSlot {
    Ref<Transform> layer;
};
}  // namespace

// Null until a layer is set, and again once that transform is destroyed.
Transform* VTHelpUtils::ItemDragLayer() { return RunContext::Current().Service<ItemDragLayerSlot>().layer.Get(); }

void VTHelpUtils::SetItemDragLayer(Transform* layer) { RunContext::Current().Service<ItemDragLayerSlot>().layer = layer; }

void VTHelpUtils::ChangeFSMState(StateMachine* component, const std::string& stateName) {
    if (!component) return;
    if (component->Initialised())
        component->SetState(stateName);
    else
        component->SetStartState(stateName);
}

std::string VTHelpUtils::SystemLanguage() { return GameLanguageCode(RunContext::Current().App().systemLanguage); }

}  // namespace escape
