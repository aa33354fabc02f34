#pragma once
// The immediate stage transition: the camera moves at once.
#include "game/level/vt_stage_transition_base.h"

namespace escape {

class VTStageTransitionDefault : public VTStageTransitionBase {
protected:
    bool transformLogic() override;
};

}  // namespace escape
