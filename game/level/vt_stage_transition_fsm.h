#pragma once
// A stage transition whose effect is scripted by a state machine on the same
// object: a stage change switches that machine to "StartStageTransform"; the
// machine calls TransformMiddle() when the screen may change (the camera moves
// and the buttons update) and TransformEnd() when its effect is over. Until
// TransformMiddle() the stage number and "VTGlobalCurStage" hold the new
// stage while the camera still shows the old one.
//
// A machine on the object without that state, or none at all, is a scene
// error: it is logged once at Init and stages then change at once, so the
// level stays playable. The same holds while the machine is disabled.
#include "engine/core/object.h"
#include "game/level/vt_stage_transition_base.h"

namespace escape {

class StateMachine;

class VTStageTransitionFsm : public VTStageTransitionBase {
public:
    static constexpr const char* kStartState = "StartStageTransform";

    // The first machine on the object that has kStartState, taken at Init.
    Ref<StateMachine> m_Fsm;

    // Registered as methods data may call (the machine's own actions call them).
    void TransformMiddle();
    void TransformEnd() {}

protected:
    void init() override;
    bool transformLogic() override;

private:
    bool m_fallbackLogged = false;
};

}  // namespace escape
