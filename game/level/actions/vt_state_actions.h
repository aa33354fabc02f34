#pragma once
// Actions that steer machines: keeping a machine's state across re-enabling,
// switching another machine's state, and switching it on a named event.
#include <string>
#include <string_view>

#include "engine/fsm/state_machine.h"
#include "game/level/actions/vt_action.h"

namespace escape {

// Clears its machine's restart-on-enable flag when the machine initialises,
// so switching the object off and on again does not restart the machine.
class VTInitState : public VTAction {
public:
    void OnInit() override;
    void OnEnter() override;
};

// On entering: switches FsmComponent's machine to StateName.
class VTFsmChangeState : public VTAction {
public:
    VTSceneRef<Ref<StateMachine>> FsmComponent;
    FsmString StateName;

    void OnInit() override;
    void OnEnter() override;
};

// While its state is active: the event listenerEvent switches FsmComponent's
// machine to StateName and is consumed when eatEvents is true. Never finishes.
class VTAnimatorEventToState : public VTAction, public IVTEventListener {
public:
    VTSceneRef<Ref<StateMachine>> FsmComponent;
    FsmString StateName;
    FsmString listenerEvent;
    FsmBool eatEvents;

    void OnInit() override;
    bool OnEvent(const FsmEventData& event) override;
    bool ListensFor(std::string_view event) const override;
};

}  // namespace escape
