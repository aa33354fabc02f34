#include "app/game_hooks.h"

#include "app/script/step_registry.h"
#include "engine/ui/canvas.h"

namespace escape::app {

void RegisterGameScriptSteps(script::StepRegistry& steps) {
    script::RegisterObjectSteps(steps);
    script::RegisterGameSteps(steps);
    script::RegisterInventorySteps(steps);
    script::RegisterFlowSteps(steps);
    script::RegisterAchievementSteps(steps);
    // UI objects: the centre of their rectangle on the screen.
    steps.AddScreenPointFinder([](const SceneObject& object) { return ScreenCenterOf(object); });
}

}  // namespace escape::app
