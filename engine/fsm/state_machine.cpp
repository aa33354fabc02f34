#include "engine/fsm/state_machine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

namespace {
// More transitions than this inside one call means states that hand over to
// each other without end; the machine stops there instead of hanging.
constexpr int kMaxTransitionsPerDrive = 1000;
}  // namespace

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
    const std::string where = (Owner() ? Owner()->Path() : std::string("?")) + " : " + fsmName;
    for (auto& g : globalVariables.Items()) {
        FsmVariables& globals = GlobalFsmVariables();
        if (!globals.Find(g.name, g.type)) globals.Declare(g.name, g.type).value = g.value;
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
    queue_.clear();
    pending_ = nullptr;
    if (!restartOnEnable) return;  // paused: the state carries on when enabled again
    delayed_.clear();
    if (driving_)
        exitWhenIdle_ = true;
    else
        ExitActiveState();
}

void StateMachine::OnDestroy() {
    queue_.clear();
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
        Log::Warning((Owner() ? Owner()->Path() : std::string("?")) + " : " + fsmName + ": no state \"" +
                     std::string(name) + "\"");
        return;
    }
    if (!Running()) return;
    pending_ = target;
    Drive();
}

void StateMachine::SendEvent(std::string_view event, StateMachine* sender, Value data) {
    if (!IsActiveAndEnabled() || event.empty()) return;
    // A machine that has not started yet keeps the event for after its start
    // state is entered, so machines of one scene may talk while starting.
    queue_.push_back(QueuedEvent{std::string(event), Ref<StateMachine>(sender), std::move(data)});
    if (initialised_) Drive();
}

void StateMachine::Drive() {
    if (driving_) return;
    driving_ = true;
    int transitions = 0;
    while (Running()) {
        if (pending_) {
            FsmState* next = std::exchange(pending_, nullptr);
            if (++transitions > kMaxTransitionsPerDrive) {
                Log::Error((Owner() ? Owner()->Path() : std::string("?")) + " : " + fsmName +
                           ": too many transitions at once (states that hand over to each other without end); "
                           "stopped in \"" + next->name + "\"");
                queue_.clear();
                break;
            }
            ExitActiveState();
            EnterState(next);
            continue;
        }
        if (queue_.empty()) break;
        QueuedEvent event = std::move(queue_.front());
        queue_.erase(queue_.begin());
        HandleEvent(event);
    }
    if (!Running()) {
        queue_.clear();
        pending_ = nullptr;
    }
    driving_ = false;
    if (exitWhenIdle_) {
        exitWhenIdle_ = false;
        ExitActiveState();
        queue_.clear();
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
    while (!pending_ && !queue_.empty()) {
        QueuedEvent event = std::move(queue_.front());
        queue_.erase(queue_.begin());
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
        Log::Warning((Owner() ? Owner()->Path() : std::string("?")) + " : " + fsmName + " : " + state->name +
                     ": the transition on \"" + event.name + "\" leads to the missing state \"" + t->to + "\"");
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
    queue_.push_back(QueuedEvent{kFsmFinishedEvent, Ref<StateMachine>(this), {}});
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
            Log::Warning((Owner() ? Owner()->Path() : std::string("?")) + " : " + fsmName + ": " + text);
    };
    switch (target.kind) {
        case FsmEventTarget::Kind::Self: out.push_back(this); break;
        case FsmEventTarget::Kind::Broadcast:
            for (StateMachine* m : RunContext::Current().FindObjectsOfType<StateMachine>()) {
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
