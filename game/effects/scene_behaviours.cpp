#include "game/effects/scene_behaviours.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"

namespace escape {

void HideGameObjectScript::OnStart() { Owner()->SetActive(false); }

void OpenScene::AnimEnd() {
    if (RZDirector* director = RZDirector::SP()) {
        director->LoadScene(kWelcomeScene);
        return;
    }
    RunContext::Current().Scenes().LoadScene(kWelcomeScene);
}

void StartEvent::AddEvent() {
    RZEventManager::SP().AddEvent<&StartEvent::onPushBntEvent>(LaunchEventTags::StartEvent, this);
    RZEventManager::SP().ExecuteEvent(LaunchEventTags::ShowStartBtn, {RZArg(startIcon)});
}

void StartEvent::onPushBntEvent(const std::string&, RZArgs) {
    if (StateMachine* machine = fsm.Get()) machine->SendEvent(kClickEvent);
}

// The bus would drop the registration of a destroyed target with a warning;
// leaving the level is no fault, so it goes quietly.
void StartEvent::OnDestroy() {
    if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
}

}  // namespace escape
