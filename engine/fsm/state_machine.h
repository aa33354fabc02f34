#pragma once
// A component holding one state machine, defined in the scene file (the
// format is in docs/state-machines.md).
//
// The machine initialises before its first frame: every action's OnInit,
// then the start state is entered. Events are handled one at a time: an
// event sent while an action step runs waits until that step is over; a
// transition it causes ends the current state at once, so the actions after
// the one that caused it get no step.
//
// The machines of a run share a budget of steps (events handled and states
// entered) per frame, so machines that keep waking each other cannot hold a
// frame up: past it, their work waits for the next frame, in order.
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
    // Steps (events handled, states entered) of all machines of the run in one frame.
    static constexpr int kMaxStepsPerFrame = 10000;
    // Events one machine holds waiting; more are dropped, with an error.
    static constexpr size_t kMaxWaitingEvents = 10000;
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
    // Before initialisation the event waits until the start state is entered;
    // once the frame's budget is spent, until the next frame. Dropped (with an
    // error) while kMaxWaitingEvents events wait already.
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
    // The run's share of steps per frame, and the machines whose work waits.
    struct FrameBudget;

    bool Running() const { return initialised_ && IsActiveAndEnabled(); }
    std::string Where() const;
    // Takes one step of this frame's budget; false (and this machine waits
    // for the next frame) when it is spent.
    bool TakeStep();
    bool QueueEmpty() const { return queueHead_ == queue_.size(); }
    void PushEvent(QueuedEvent event);
    QueuedEvent PopEvent();
    void ClearQueue();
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
    // blocks as events pass through, an allocation every few events. Events
    // are taken from queueHead_ on: taking from the front would move the rest.
    std::vector<QueuedEvent> queue_;
    size_t queueHead_ = 0;
    bool overflowLogged_ = false;  // until the queue is empty again
    std::vector<DelayedEvent> delayed_;
    FrameBudget* budget_ = nullptr;  // the run's, found on first use
    bool waitingForFrame_ = false;   // in the budget's list of machines to go on with
};

}  // namespace escape
