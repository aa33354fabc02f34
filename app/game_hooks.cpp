#include "app/game_hooks.h"

#include "app/script/step_registry.h"
#include "engine/core/run.h"

namespace escape::app {

// The game's start-up (its director's hook) is added here.
void RegisterGameStartup(RunContext& run) { (void)run; }

// The game's own script steps are added here.
void RegisterGameScriptSteps(script::StepRegistry& steps) { (void)steps; }

}  // namespace escape::app
