/*
 * Hands a stage change to a state machine, which calls back to move the camera, and changes the
 * stage directly when no usable machine is there. init picks the machine, transformLogic starts
 * its effect, and TransformMiddle finishes what Transform left open.
 */
#include "game/level/vt_stage_transition_fsm.h"

#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"

namespace escape {

void VTStageTransitionFsm::init() {
    m_Fsm.Reset();
    std::vector<StateMachine*> machines = Owner()->GetComponents<StateMachine>();
    std::string names;
    for (StateMachine* machine : machines) {
        if (machine->FindState(kStartState)) {
            m_Fsm = machine;
            return;
        }
        names += (names.empty() ? "\"" : ", \"") + machine->FsmName() + "\"";
    }
    m_fallbackLogged = true;
    if (machines.empty()) {
        Log::Error(where("VTStageTransitionFsm") +
                   ": there is no state machine on the object; stages change at once");
    } else {
        Log::Error(where("VTStageTransitionFsm") +
                   (machines.size() == 1 ? ": the machine " : ": the machines ") + names +
                   (machines.size() == 1 ? " has" : " have") + " no state \"" + kStartState +
                   "\"; stages change at once");
    }
}

bool VTStageTransitionFsm::transformLogic() {
    StateMachine* machine = m_Fsm.Get();
    // A machine that is off would not reach TransformMiddle, leaving the camera on the old stage.
    if (!machine || !machine->IsActiveAndEnabled()) {
        if (machine && !m_fallbackLogged) {
            m_fallbackLogged = true;
            Log::Warning(where("VTStageTransitionFsm") + ": the machine \"" + machine->FsmName() +
                         "\" is not running; stages change at once while it is off");
        }
        updateCamera();
        return true;
    }
    // The machine may not have started yet, so it is initialised before it is given a state.
    machine->Initialise();
    machine->SetState(kStartState);
    // False keeps Transform from updating the buttons before the camera has moved.
    return false;
}

void VTStageTransitionFsm::TransformMiddle() {
    updateCamera();
    updateGUIStageBtn();
}

}  // namespace escape
