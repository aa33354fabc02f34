#include "app/script/step_registry.h"
#include "engine/ui/canvas.h"

namespace escape::script {

void RegisterAllSteps(StepRegistry& steps) {
    RegisterBasicSteps(steps);
    RegisterObjectSteps(steps);
    RegisterGameSteps(steps);
    RegisterInventorySteps(steps);
    RegisterFlowSteps(steps);
    RegisterAchievementSteps(steps);
    // UI objects: the centre of their rectangle on the screen.
    steps.AddScreenPointFinder([](const SceneObject& object) { return ScreenCenterOf(object); });
}

}  // namespace escape::script
