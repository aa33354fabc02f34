#include "app/game_hooks.h"

#include "app/script/step_registry.h"
#include "engine/anim/register_anim_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/fsm/register_fsm_types.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/render_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_types.h"
#include "game/audio/rz_audio_manager.h"
#include "game/core/rz_director.h"
#include "game/data/vt_config.h"
#include "game/ui/rz_ui_types.h"
#include "game/ui/rz_widget_types.h"

namespace escape::app {

namespace {
// Every class that scenes and templates may name, engine and framework alike.
void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterPhysics2DTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
    RegisterFsmTypes();
    RZDirector::RegisterTypes();
    RegisterGameAudioTypes();
    RegisterGameUiTypes();
    RegisterRZWidgetTypes();
    RegisterDataTypes();
}
}  // namespace

// The framework's director joins the start-up once the game registers the
// launch class that "RZEngineConfig" names; until then scenes run on the
// engine alone, with every class registered.
void RegisterGameStartup(RunContext& run) {
    (void)run;
    RegisterAllTypes();
}

void RegisterGameScriptSteps(script::StepRegistry& steps) {
    script::RegisterObjectSteps(steps);
    // UI objects: the centre of their rectangle on the screen.
    steps.AddScreenPointFinder([](const SceneObject& object) { return ScreenCenterOf(object); });
}

}  // namespace escape::app
