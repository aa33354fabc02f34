#pragma once
// The game's own script steps, joined to the executable's (the run itself
// is readied by BootGame, app/boot/game_boot.h).
namespace escape {
namespace script {
class StepRegistry;
}
}  // namespace escape

namespace escape::app {

void RegisterGameScriptSteps(script::StepRegistry& steps);

}  // namespace escape::app
