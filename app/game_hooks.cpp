#include "app/game_hooks.h"

#include "app/jpeg_writer.h"
#include "app/script/step_registry.h"
#include "app/types/all_types.h"
#include "engine/core/run.h"
#include "engine/ui/canvas.h"
#include "game/audio/rz_audio_services.h"
#include "game/ui/rz_director_ui.h"

namespace escape::app {

// The framework's director joins the start-up once the game registers the
// launch class that "RZEngineConfig" names; until then scenes run on the
// engine alone, with every class registered. The UI and audio layers' parts
// are given to the run already, so the director and the user data find them.
void RegisterGameStartup(RunContext& run) {
    RegisterAllTypes();
    InstallGameUiServices(run);
    InstallGameAudioServices(run);
    InstallJpegWriter(run);
}

void RegisterGameScriptSteps(script::StepRegistry& steps) {
    script::RegisterObjectSteps(steps);
    script::RegisterGameSteps(steps);
    script::RegisterInventorySteps(steps);
    // UI objects: the centre of their rectangle on the screen.
    steps.AddScreenPointFinder([](const SceneObject& object) { return ScreenCenterOf(object); });
}

}  // namespace escape::app
