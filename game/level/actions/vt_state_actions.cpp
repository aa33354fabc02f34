/*
 * Switches a machine's state through a reference that may be empty: OnInit reports one that did
 * not resolve, and entering or handling an event then skips the switch.
 */
#include "game/level/actions/vt_state_actions.h"

namespace escape {

void VTInitState::OnInit() {
    FsmAction::OnInit();
    if (StateMachine* m = Machine()) m->SetRestartOnEnable(false);
}

void VTInitState::OnEnter() {
    FsmAction::OnEnter();
    Finish();
}

void VTFsmChangeState::OnInit() { ReportMissing(FsmComponent); }

void VTFsmChangeState::OnEnter() {
    if (StateMachine* m = FsmComponent.value.Get()) ChangeState(*m, Get(StateName));
    Finish();
}

void VTAnimatorEventToState::OnInit() { ReportMissing(FsmComponent); }

bool VTAnimatorEventToState::OnEvent(const FsmEventData& event) {
    const std::string listen = Get(listenerEvent);
    if (listen.empty() || listen != event.name) return false;
    if (StateMachine* m = FsmComponent.value.Get()) ChangeState(*m, Get(StateName));
    // Consuming depends on eatEvents alone: a matching event is eaten even when there is no
    // machine to switch.
    return Get(eatEvents);
}

bool VTAnimatorEventToState::ListensFor(std::string_view event) const {
    // Without the warning of a missing variable: other actions' checks ask this too.
    std::string listen;
    if (listenerEvent.mode == FsmString::Mode::Constant) {
        listen = listenerEvent.value;
    } else if (listenerEvent.mode == FsmString::Mode::Variable && Machine()) {
        // An unknown variable leaves listen empty, and an empty name matches no event, as in
        // OnEvent.
        if (FsmVariable* v = Machine()->FindVariable(listenerEvent.variable, FsmVarType::String)) listen = *v->As<std::string>();
    }
    return !listen.empty() && listen == event;
}

}  // namespace escape
