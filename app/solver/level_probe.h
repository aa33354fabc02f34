#pragma once
// What a player can see, change and do in the level that is running: the
// state the solver compares (machines, the bag, the stage, which objects are
// shown) and the actions on offer, each written as a playthrough-script line.
#include <string>
#include <vector>

#include "engine/core/core_fwd.h"

namespace escape::solver {

// The level's observable state as a canonical text: the current stage and
// which stage buttons can be pressed, each
// machine's active state and variables (floats rounded to hundredths, so a
// running timer does not make every frame a new state), the bag's items and
// counts, the value of each gauge the level shows (its sliders, rounded to
// whole units), the buttons over the level that are offered now (the bag's pop-up
// waiting for its OK, say) and the active flag of every object of the level's scene
// (copies the level spawns while it runs are scenery and left out).
std::string ObservedState(RunContext& run, const std::vector<std::string>& hudButtons);

// Whether the level shows a gauge of its own (a UI slider in its scene, such
// as a strength bar that drains while the player races it): the player acts
// against it and cannot wait for the level to come to rest.
bool GaugeShown(RunContext& run);

// Every "path#machine:state" of the running scene's machines that are in a state now.
std::vector<std::string> ActiveMachineStates(RunContext& run);

// Every state of every machine of the running scene ("path#machine:state"), entered or not.
std::vector<std::string> AllMachineStates(RunContext& run);

// The player's actions now, in a stable order:
//   "tap PATH"               an active object with a collider seen by the main camera,
//                            whose tap point (its position) lands on that collider;
//   "stage next|previous"    where the HUD shows the stage button and it takes presses;
//   "press PATH"             interactable buttons of the level's own scene and
//                            the buttons over it whose paths end as one of
//                            `hudButtons` (see PlayerButtons) when shown;
//   "drag-item ID to PATH"   each bag item onto each drop target in view.
std::vector<std::string> PlayerActions(RunContext& run, const std::vector<std::string>& hudButtons);

// The ends of the paths of the buttons a player uses while playing a level:
// the HUD's start button and the OK of the bag's pop-up. The HUD's other
// buttons (tip, menu) open screens that change nothing in the level.
const std::vector<std::string>& PlayerButtons();

}  // namespace escape::solver
