#pragma once
// Where the game joins the executable: its start-up hooks (run once, before
// the first scene loads) and the script steps of its own.
#include "engine/core/core_fwd.h"

namespace escape {
namespace script {
class StepRegistry;
}
}  // namespace escape

namespace escape::app {

void RegisterGameStartup(RunContext& run);
void RegisterGameScriptSteps(script::StepRegistry& steps);

}  // namespace escape::app
