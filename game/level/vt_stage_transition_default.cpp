/*
 * Places the camera within the Transform call and lets the buttons follow.
 */
#include "game/level/vt_stage_transition_default.h"

namespace escape {

bool VTStageTransitionDefault::transformLogic() {
    updateCamera();
    return true;
}

}  // namespace escape
