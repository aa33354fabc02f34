#pragma once
// A component holding one state machine, defined in the scene file (the
// format is in docs/state-machines.md).
//
// The machine initialises before its first frame: every action's OnInit,
// then the start state is entered. Events are handled one at a time: an
// event sent while an action step runs waits until that step is over; a
// transition it causes ends the current state at once, so the actions after
// the one that caused it get no step.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/value.h"
#include "engine/fsm/fsm_action.h"
#include "engine/fsm/fsm_state.h"
#include "engine/fsm/fsm_variables.h"

namespace escape {

// The event a state sends itself once all of its actions have finished.
inline constexpr const char* kFsmFinishedEvent = "FINISHED";

class StateMachine : public Component {
public:
    // Serialised fields.
    std::string fsmName = "FSM";
    std::string startState;          // empty: the first state
    bool restartOnEnable = true;
    FsmVariables variables;          // local variables
    FsmVariables globalVariables;    // declared into the run's globals (values given only when missing)
    std::vector<FsmTransition> globalTransitions;
    std::vector<FsmState> states;

    const std::string& FsmName() const { return fsmName; }
    const std::string& StartState() const { return startState; }
    // Takes effect when the machine initialises (or on a restart).
    void SetStartState(std::string name) { startState = std::move(name); }
    bool Initialised() const { return initialised_; }
    bool RestartOnEnable() const { return restartOnEnable; }
    void SetRestartOnEnable(bool restart) { restartOnEnable = restart; }

    FsmState* FindState(std::string_view name);
    FsmState* ActiveState() const { return active_; }
    // The active state's name, or an empty string.
    std::string ActiveStateName() const;

    // Switches to the named state (leaving the active one, even when it is the
    // same); unknown names are logged and change nothing.
    void SetState(std::string_view name);
    // Sends an event to this machine; ignored while it is disabled or inactive.
    // Before initialisation the event waits until the start state is entered.
    void SendEvent(std::string_view event, StateMachine* sender = nullptr, Value data = {});
    // The same, for data and messages (button bindings, animation events).
    void SetStateByName(std::string name) { SetState(name); }
    void SendEventByName(std::string event) { SendEvent(event); }
    // Initialises now if it has not (normally done before the first frame).
    void Initialise();

    // A local variable, then a global one, of that name and type.
    FsmVariable* FindVariable(std::string_view name, FsmVarType type);

    // The machines an event target names, seen from `from` (this machine's owner).
    std::vector<StateMachine*> ResolveTargets(const FsmEventTarget& target, const FsmAction* context);
    // Sends `event` to `target`; delayed sends are dropped when the state is left first.
    void SendEventTo(const FsmEventTarget& target, std::string_view event, float delay, const FsmAction* context);

    // The machine named `fsmName` on `object` (the first one when the name is empty).
    static StateMachine* FindOn(SceneObject* object, std::string_view fsmName = {});

    // Announced after a state has been entered (the machine, the state name).
    Signal<StateMachine*, const std::string&> onStateEntered;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    // Leaves the active state, so actions drop what they registered elsewhere
    // (a paused machine still has one when its object goes).
    void OnDestroy() override;

private:
    struct QueuedEvent {
        std::string name;
        Ref<StateMachine> sender;
        Value data;
    };
    struct DelayedEvent {
        double at;
        uint64_t stateVisit;
        FsmEventTarget target;
        std::string event;
    };

    bool Running() const { return initialised_ && IsActiveAndEnabled(); }
    void Drive();
    void EnterState(FsmState* state);
    void ExitActiveState();
    // Handles queued events after an action step; true when the step loop must stop.
    bool AfterStep();
    void HandleEvent(const QueuedEvent& event);
    void CheckFinished();
    void FireDelayedEvents();

    bool initialised_ = false;
    bool driving_ = false;
    bool exitWhenIdle_ = false;
    FsmState* active_ = nullptr;
    FsmState* pending_ = nullptr;
    bool finishedSent_ = false;
    uint64_t stateVisit_ = 0;
    // A vector keeps its room between events; a deque frees and remakes its
    // blocks as events pass through, an allocation every few events.
    std::vector<QueuedEvent> queue_;
    std::vector<DelayedEvent> delayed_;
};

}  // namespace escape
