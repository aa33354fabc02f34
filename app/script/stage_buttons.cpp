/*
 * Finds the HUD's stage buttons through the UI manager and explains why one cannot be pressed.
 * StageButtonProblem builds on StageButton and narrows the reason down from absent to hidden to
 * unresponsive.
 */
#include "app/script/stage_buttons.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/data/vt_event.h"
#include "game/screens/game_ui.h"
#include "game/screens/game_ui_ctrl.h"
#include "game/ui/rz_ui_mananger.h"
#include "game/ui/rz_button_scale.h"

namespace escape::script {

SceneObject* StageButton(RunContext&, bool next) {
    auto* ctrl = RZUIMananger::SP().GetUICtrl<GameUICtrl>(VTUIConfig::GameUI);
    GameUI* hud = ctrl ? ctrl->View() : nullptr;
    // A HUD already asked to go counts as gone, though its object may still exist.
    if (!hud || hud->IsDestroyRequested()) return nullptr;
    RZButtonScale* button = (next ? hud->NextStageBtn : hud->PreStageBtn).Get();
    return button ? button->Owner() : nullptr;
}

std::string StageButtonProblem(RunContext& run, bool next) {
    const std::string name = next ? "the next-stage button" : "the previous-stage button";
    SceneObject* object = StageButton(run, next);
    if (!object) return "found no HUD with " + name;
    if (!object->ActiveInHierarchy()) return "found " + name + " hidden: the HUD does not offer it now";
    auto* button = object->GetComponent<RZButtonScale>();
    // Reached only for a visible button, so this message means shown but disabled or not
    // interactable.
    if (!button || !button->IsActiveAndEnabled() || !button->interactable())
        return "found " + name + " shown but not taking presses";
    return "";
}

}  // namespace escape::script
