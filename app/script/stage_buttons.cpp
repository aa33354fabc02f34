#include "app/script/stage_buttons.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/screens/game_ui.h"
#include "game/ui/rz_button_scale.h"

namespace escape::script {

SceneObject* StageButton(RunContext& run, bool next) {
    for (GameUI* hud : run.Objects().FindObjectsOfType<GameUI>(true)) {
        if (hud->IsDestroyRequested()) continue;
        RZButtonScale* button = (next ? hud->NextStageBtn : hud->PreStageBtn).Get();
        if (button) return button->Owner();
    }
    return nullptr;
}

std::string StageButtonProblem(RunContext& run, bool next) {
    const std::string name = next ? "the next-stage button" : "the previous-stage button";
    SceneObject* object = StageButton(run, next);
    if (!object) return "found no HUD with " + name;
    if (!object->ActiveInHierarchy()) return "found " + name + " hidden: the HUD does not offer it now";
    auto* button = object->GetComponent<RZButtonScale>();
    if (!button || !button->IsActiveAndEnabled() || !button->interactable())
        return "found " + name + " shown but not taking presses";
    return "";
}

}  // namespace escape::script
