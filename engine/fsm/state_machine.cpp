#include "engine/fsm/state_machine.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

namespace {
// More transitions than this inside one call means states that hand over to
// each other without end; the machine stops there instead of hanging.
constexpr int kMaxTransitionsPerDrive = 1000;
}  // namespace

// A limit per call does not bound machines that wake each other: every event
// sent to a machine not already in its loop starts a fresh loop inside the
// sender's, and the limits multiply. So the run's machines share one budget
// per frame; once it is spent, every machine stops where it is, keeping its
// waiting events and transition, and goes on at the start of the next frame.
struct StateMachine::FrameBudget {
    uint64_t frame = 0;  // the frame `steps` counts
    int steps = 0;
    // Machines whose work waits, in the order they stopped.
    std::vector<Ref<StateMachine>> waiting;
    // For the warning: the machines that stopped since the last start of a
    // frame, and whether the frames before already ran out (one warning for
    // frames that run out one after another).
    std::vector<std::string> stopped;
    bool stoppedSinceStart = false;
    bool warned = false;

    FrameBudget() {
        RunContext::Current().Frames().AddPhaseHook(FramePhase::SceneLoad, [this] { GoOn(); });
    }

    bool Take() {
        const uint64_t now = RunContext::Current().Frames().FrameCount();
        if (now != frame) {
            frame = now;
            steps = 0;
        }
        if (steps >= kMaxStepsPerFrame) return false;
        ++steps;
        return true;
    }
    bool Spent() const { return frame == RunContext::Current().Frames().FrameCount() && steps >= kMaxStepsPerFrame; }

    void Wait(StateMachine& m) {
        stoppedSinceStart = true;
        if (m.waitingForFrame_) return;
        m.waitingForFrame_ = true;
        waiting.emplace_back(&m);
        if (!warned) stopped.push_back(m.Where());
    }

    // At the start of a frame: the machines that waited go on, in order.
    void GoOn() {
        if (stoppedSinceStart && !warned) {
            std::string names;
            std::set<std::string> seen;
            for (const std::string& n : stopped) {
                if (!seen.insert(n).second) continue;
                names += (names.empty() ? "" : ", ") + n;
            }
            Log::Warning("state machines: more than " + std::to_string(kMaxStepsPerFrame) +
                         " steps (events handled and states entered) in one frame, as when machines keep waking each "
                         "other; the rest of the work of these machines waits for the next frames: " + names);
            warned = true;
        } else if (!stoppedSinceStart) {
            warned = false;
        }
        stopped.clear();
        stoppedSinceStart = false;
        if (waiting.empty()) return;
        std::vector<Ref<StateMachine>> turn;
        turn.swap(waiting);
        size_t i = 0;
        for (; i < turn.size() && !Spent(); ++i) {
            if (StateMachine* m = turn[i].Get()) {
                m->waitingForFrame_ = false;
                m->Drive();
            }
        }
        // Those that got no turn keep their place ahead of the machines that stopped again.
        if (i < turn.size()) {
            waiting.insert(waiting.begin(), turn.begin() + static_cast<std::ptrdiff_t>(i), turn.end());
            stoppedSinceStart = true;
        }
    }
};

std::string StateMachine::Where() const { return (Owner() ? Owner()->Path() : std::string("?")) + " : " + fsmName; }

bool StateMachine::TakeStep() {
    if (!budget_) budget_ = &RunContext::Current().Service<FrameBudget>();
    if (budget_->Take()) return true;
    budget_->Wait(*this);
    return false;
}

void StateMachine::PushEvent(QueuedEvent event) {
    // The room of taken events is given back once it is half the queue.
    if (queueHead_ >= 64 && queueHead_ * 2 >= queue_.size()) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
        queueHead_ = 0;
    }
    queue_.push_back(std::move(event));
}

StateMachine::QueuedEvent StateMachine::PopEvent() {
    QueuedEvent event = std::move(queue_[queueHead_++]);
    if (QueueEmpty()) ClearQueue();
    return event;
}

void StateMachine::ClearQueue() {
    queue_.clear();
    queueHead_ = 0;
    overflowLogged_ = false;
}

FsmEventTarget FsmEventTarget::ToMachine(StateMachine* m) {
    FsmEventTarget t;
    t.kind = Kind::Machine;
    t.machine = Ref<StateMachine>(m);
    return t;
}

FsmState* StateMachine::FindState(std::string_view name) {
    for (auto& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::string StateMachine::ActiveStateName() const { return active_ ? active_->name : std::string(); }

FsmVariable* StateMachine::FindVariable(std::string_view name, FsmVarType type) {
    if (FsmVariable* v = variables.Find(name, type)) return v;
    return GlobalFsmVariables().Find(name, type);
}

StateMachine* StateMachine::FindOn(SceneObject* object, std::string_view fsmName) {
    if (!object) return nullptr;
    for (StateMachine* m : object->GetComponents<StateMachine>()) {
        if (fsmName.empty() || m->fsmName == fsmName) return m;
    }
    return nullptr;
}

void StateMachine::OnCreate() {}

void StateMachine::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    const std::string where = Where();
    for (auto& g : globalVariables.Items()) {
        FsmVariables& globals = GlobalFsmVariables();
        if (globals.Find(g.name, g.type)) continue;
        FsmVariable& declared = globals.Declare(g.name, g.type);
        declared.value = g.value;
        declared.resource = g.resource;
    }
    for (size_t i = 0; i < states.size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            if (states[k].name == states[i].name)
                Log::Warning(where + ": two states are named \"" + states[i].name + "\"; the first one is used");
        }
        for (auto& a : states[i].actions) {
            a->machine_ = this;
            a->state_ = &states[i];
        }
    }
    driving_ = true;
    for (auto& s : states) {
        for (auto& a : s.actions) a->OnInit();
    }
    driving_ = false;
    FsmState* start = startState.empty() ? nullptr : FindState(startState);
    if (!start && !startState.empty()) Log::Warning(where + ": no start state \"" + startState + "\"; starting at the first");
    if (!start && !states.empty()) start = &states.front();
    pending_ = start;
    Drive();
}

void StateMachine::OnEnable() {
    if (!initialised_) return;
    exitWhenIdle_ = false;
    if (restartOnEnable || !active_) {
        FsmState* start = FindState(startState);
        if (!start && !states.empty()) start = &states.front();
        pending_ = start;
        Drive();
    }
}

void StateMachine::OnStart() { Initialise(); }

void StateMachine::OnDisable() {
    if (!initialised_) return;
    ClearQueue();
    pending_ = nullptr;
    if (!restartOnEnable) return;  // paused: the state carries on when enabled again
    delayed_.clear();
    if (driving_)
        exitWhenIdle_ = true;
    else
        ExitActiveState();
}

void StateMachine::OnDestroy() {
    ClearQueue();
    delayed_.clear();
    pending_ = nullptr;
    if (driving_)
        exitWhenIdle_ = true;
    else
        ExitActiveState();
}

void StateMachine::SetState(std::string_view name) {
    FsmState* target = FindState(name);
    if (!target) {
        Log::Warning(Where() + ": no state \"" + std::string(name) + "\"");
        return;
    }
    if (!Running()) return;
    pending_ = target;
    Drive();
}

void StateMachine::SendEvent(std::string_view event, StateMachine* sender, Value data) {
    if (!IsActiveAndEnabled() || event.empty()) return;
    // A machine this far behind will not catch up; holding more would only
    // use up memory.
    if (queue_.size() - queueHead_ >= kMaxWaitingEvents) {
        if (!overflowLogged_) {
            overflowLogged_ = true;
            Log::Error(Where() + ": more than " + std::to_string(kMaxWaitingEvents) + " events waiting; \"" +
                       std::string(event) + "\" and later ones are dropped until they have been handled");
        }
        return;
    }
    // A machine that has not started yet keeps the event for after its start
    // state is entered, so machines of one scene may talk while starting.
    PushEvent(QueuedEvent{std::string(event), Ref<StateMachine>(sender), std::move(data)});
    if (initialised_) Drive();
}

void StateMachine::Drive() {
    if (driving_) return;
    driving_ = true;
    int transitions = 0;
    while (Running()) {
        if (pending_) {
            if (!TakeStep()) break;  // the transition waits for the next frame
            FsmState* next = std::exchange(pending_, nullptr);
            if (++transitions > kMaxTransitionsPerDrive) {
                Log::Error(Where() + ": too many transitions at once (states that hand over to each other without end); "
                           "stopped in \"" + next->name + "\"");
                ClearQueue();
                break;
            }
            ExitActiveState();
            EnterState(next);
            continue;
        }
        if (QueueEmpty() || !TakeStep()) break;
        QueuedEvent event = PopEvent();
        HandleEvent(event);
    }
    if (!Running()) {
        ClearQueue();
        pending_ = nullptr;
    }
    driving_ = false;
    if (exitWhenIdle_) {
        exitWhenIdle_ = false;
        ExitActiveState();
        ClearQueue();
    }
}

void StateMachine::EnterState(FsmState* state) {
    active_ = state;
    ++stateVisit_;
    finishedSent_ = false;
    for (auto& a : state->actions) a->finished_ = false;
    onStateEntered(this, state->name);
    const uint64_t visit = stateVisit_;
    for (size_t i = 0; i < state->actions.size(); ++i) {
        state->actions[i]->OnEnter();
        if (AfterStep() || visit != stateVisit_) return;
    }
    CheckFinished();
}

void StateMachine::ExitActiveState() {
    if (!active_) return;
    FsmState* leaving = active_;
    for (auto& a : leaving->actions) a->OnExit();
    active_ = nullptr;
}

bool StateMachine::AfterStep() {
    if (!Running()) return true;
    while (!pending_ && !QueueEmpty()) {
        if (!TakeStep()) break;  // the rest waits for the next frame
        QueuedEvent event = PopEvent();
        HandleEvent(event);
        if (!Running()) return true;
    }
    return pending_ != nullptr;
}

void StateMachine::HandleEvent(const QueuedEvent& event) {
    if (!active_) return;
    FsmState* state = active_;
    const uint64_t visit = stateVisit_;
    FsmEventData data{event.name, event.sender, event.data};
    for (size_t i = 0; i < state->actions.size(); ++i) {
        FsmAction* a = state->actions[i].get();
        if (a->finished_) continue;
        if (a->OnEvent(data)) return;  // consumed
        if (pending_ || visit != stateVisit_ || !Running()) return;
    }
    // Transitions from any state come first, then the state's own.
    const FsmTransition* t = nullptr;
    for (auto& g : globalTransitions) {
        if (g.event == event.name) {
            t = &g;
            break;
        }
    }
    if (!t) t = state->FindTransition(event.name);
    if (!t) return;
    FsmState* target = FindState(t->to);
    if (!target) {
        Log::Warning(Where() + " : " + state->name + ": the transition on \"" + event.name +
                     "\" leads to the missing state \"" + t->to + "\"");
        return;
    }
    pending_ = target;
}

void StateMachine::CheckFinished() {
    if (!active_ || finishedSent_) return;
    for (auto& a : active_->actions) {
        if (!a->finished_) return;
    }
    finishedSent_ = true;
    PushEvent(QueuedEvent{kFsmFinishedEvent, Ref<StateMachine>(this), {}});
}

void StateMachine::OnUpdate() {
    if (!Running() || !active_) return;
    driving_ = true;
    FireDelayedEvents();
    if (!AfterStep() && active_) {
        FsmState* state = active_;
        const uint64_t visit = stateVisit_;
        bool stopped = false;
        for (size_t i = 0; i < state->actions.size(); ++i) {
            FsmAction* a = state->actions[i].get();
            if (a->finished_) continue;
            a->OnUpdate();
            if (AfterStep() || visit != stateVisit_) {
                stopped = true;
                break;
            }
        }
        if (!stopped) CheckFinished();
    }
    driving_ = false;
    Drive();
}

void StateMachine::FireDelayedEvents() {
    if (delayed_.empty()) return;
    const double now = RunContext::Current().GetTime().time;
    std::vector<DelayedEvent> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->at <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due) {
        if (d.stateVisit != stateVisit_) continue;  // its state was left
        for (StateMachine* m : ResolveTargets(d.target, nullptr)) m->SendEvent(d.event, this);
    }
}

std::vector<StateMachine*> StateMachine::ResolveTargets(const FsmEventTarget& target, const FsmAction* context) {
    std::vector<StateMachine*> out;
    auto warn = [&](const std::string& text) {
        if (context)
            context->LogWarning(text);
        else
            Log::Warning(Where() + ": " + text);
    };
    switch (target.kind) {
        case FsmEventTarget::Kind::Self: out.push_back(this); break;
        case FsmEventTarget::Kind::Broadcast:
            for (StateMachine* m : RunContext::Current().Objects().FindObjectsOfType<StateMachine>()) {
                if (target.excludeSelf && m == this) continue;
                out.push_back(m);
            }
            break;
        case FsmEventTarget::Kind::Machine:
            if (StateMachine* m = target.machine.Get())
                out.push_back(m);
            else
                warn("Could not find FSM: (machine reference not set)");
            break;
        case FsmEventTarget::Kind::Object: {
            SceneObject* object = nullptr;
            if (!target.objectName.empty()) {
                object = RunContext::Current().Find(target.objectName);
            } else if (target.object.useOwner) {
                object = Owner();
            } else {
                const FsmObject& p = target.object.object;
                if (p.mode == FsmObject::Mode::Constant) {
                    object = p.value.Get();
                } else if (p.mode == FsmObject::Mode::Variable) {
                    if (FsmVariable* v = FindVariable(p.variable, FsmVarType::Object))
                        object = v->As<Ref<SceneObject>>()->Get();
                    else
                        warn("Could not find variable: " + p.variable);
                }
            }
            if (!object) {
                warn("Could not find object: " + (target.objectName.empty() ? std::string("(not set)") : target.objectName));
                break;
            }
            for (StateMachine* m : object->GetComponents<StateMachine>()) {
                if (target.fsmName.empty() || m->fsmName == target.fsmName) out.push_back(m);
            }
            if (out.empty()) warn("Could not find FSM: " + target.fsmName);
            break;
        }
    }
    return out;
}

void StateMachine::SendEventTo(const FsmEventTarget& target, std::string_view event, float delay,
                               const FsmAction* context) {
    if (event.empty()) return;
    if (delay > 0) {
        delayed_.push_back(DelayedEvent{RunContext::Current().GetTime().time + delay, stateVisit_, target,
                                        std::string(event)});
        return;
    }
    // An event to the machine itself (the usual case) needs no list of
    // targets, so a machine that drives itself allocates nothing per frame.
    if (target.kind == FsmEventTarget::Kind::Self) {
        SendEvent(event, this);
        return;
    }
    for (StateMachine* m : ResolveTargets(target, context)) m->SendEvent(event, this);
}

}  // namespace escape
