#pragma once
// The HUD's stage buttons as a player finds them: a level changes stage only
// through the button the HUD shows, and only while it takes a press (the HUD
// hides them during a switch, at the first or last stage and whenever a level
// locks the player in, such as a run that is one way).
#include <string>

#include "engine/core/core_fwd.h"

namespace escape::script {

// The next- or previous-stage button of the HUD, shown or not; nullptr when no HUD is up.
// `run` must be the current run (the HUD is found through the UI manager).
SceneObject* StageButton(RunContext& run, bool next);

// Empty when the button is there to press; else what the player finds
// ("found the next-stage button hidden", ...).
std::string StageButtonProblem(RunContext& run, bool next);

}  // namespace escape::script
