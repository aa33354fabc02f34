/*
 * Gives the game's actions checked ways to switch states and send events, with log lines that say
 * who asked. SendChecked turns the target into machines with ResolveTargets, asks TakesEvent
 * whether one of them has a use for the event, and sends it whatever the answer. Problems go
 * through ReportBadData, which keeps the texts it has logged in m_Reported.
 */
#include "game/level/actions/vt_action.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/fsm/fsm_state.h"

namespace escape {

// Only the active scene is shown by name; an object in another loaded scene gets its handle, such
// as "(scene 3)".
std::string SceneNameOf(const SceneObject* object) {
    if (!object) return "(no scene)";
    if (object->Scene() == kPersistentScene) return "(kept across scenes)";
    const SceneInfo& active = RunContext::Current().Scenes().Active();
    if (object->Scene() == active.handle) return active.name;
    return "(scene " + std::to_string(object->Scene()) + ")";
}

void VTAction::ReportBadData(std::string_view what) {
    // The whole text is compared, so one action can report several different problems, each a
    // single time.
    if (std::find(m_Reported.begin(), m_Reported.end(), what) != m_Reported.end()) return;
    m_Reported.emplace_back(what);
    Log::Warning("scene \"" + SceneNameOf(Owner()) + "\" : " + Context() + " : " + std::string(what));
}

std::string VTAction::MachineName(const StateMachine& machine) {
    return (machine.Owner() ? machine.Owner()->Path() : std::string("(no object)")) + " : " + machine.FsmName();
}

void VTAction::ChangeState(StateMachine& machine, const std::string& stateName) {
    // Checked here rather than left to the machine, whose line would not say who asked.
    if (!machine.FindState(stateName)) {
        ReportBadData("the machine " + MachineName(machine) + " has no state \"" + stateName + "\"");
        return;
    }
    machine.SetState(stateName);
}

bool VTAction::TakesEvent(StateMachine& machine, std::string_view event) {
    // Counts as taken even without a transition for it, so sending it is never reported.
    if (event == kFsmFinishedEvent) return true;
    for (const FsmTransition& t : machine.globalTransitions) {
        if (t.event == event) return true;
    }
    // Looks through every state, not just the current one: an event the current state ignores is
    // not reported if another state could take it.
    for (const FsmState& s : machine.states) {
        if (s.FindTransition(event)) return true;
        for (const auto& a : s.actions) {
            // The cast gives null for actions that are not listeners, and those are passed over.
            if (auto* listener = dynamic_cast<const IVTEventListener*>(a.get()); listener && listener->ListensFor(event))
                return true;
        }
    }
    return false;
}

std::vector<StateMachine*> VTAction::ResolveTargets(const FsmEventTarget& target) {
    std::vector<StateMachine*> out;
    StateMachine* self = Machine();
    if (!self) return out;
    switch (target.kind) {
        case FsmEventTarget::Kind::Self:
        case FsmEventTarget::Kind::Broadcast:
            return self->ResolveTargets(target, this);  // these cannot miss
        case FsmEventTarget::Kind::Machine:
            if (StateMachine* m = target.machine.Get())
                out.push_back(m);
            else
                ReportBadData("the event target names no machine");
            return out;
        case FsmEventTarget::Kind::Object: {
            SceneObject* object = nullptr;
            std::string named;
            // An object name takes precedence over the object reference, which is used only when
            // the name is empty.
            if (!target.objectName.empty()) {
                object = RunContext::Current().Find(target.objectName);
                named = "\"" + target.objectName + "\"";
            } else {
                object = GetOwnerDefaultTarget(target.object);
            }
            if (!object) {
                ReportBadData("the event target finds no object" + (named.empty() ? std::string() : " " + named));
                return out;
            }
            for (StateMachine* m : object->GetComponents<StateMachine>()) {
                // An empty fsmName selects every machine on the object; otherwise all machines
                // with that name are selected.
                if (target.fsmName.empty() || m->FsmName() == target.fsmName) out.push_back(m);
            }
            if (out.empty())
                ReportBadData("the event target's object " + object->Path() + " has no machine" +
                              (target.fsmName.empty() ? std::string() : " named \"" + target.fsmName + "\""));
            return out;
        }
    }
    return out;
}

void VTAction::SendChecked(const FsmEventTarget& target, const FsmEvent& event) {
    // Leaves before the target is resolved, so an action without an event reports nothing about a
    // bad target either.
    if (event.IsNone()) return;
    std::vector<StateMachine*> machines = ResolveTargets(target);
    // The check for an empty list matters because none_of is true for an empty range, which would
    // log a line naming no machine. One machine that takes the event is enough to keep this quiet.
    if (target.kind != FsmEventTarget::Kind::Broadcast && !machines.empty() &&
        std::none_of(machines.begin(), machines.end(), [&](StateMachine* m) { return TakesEvent(*m, event.name); })) {
        std::string names;
        for (StateMachine* m : machines) names += (names.empty() ? "" : ", ") + MachineName(*m);
        ReportBadData("no state of " + names + " takes the event \"" + event.name + "\"");
    }
    // The report does not hold the event back, and machines with no use for it receive it as well.
    for (StateMachine* m : machines) m->SendEvent(event.name, Machine());
}

}  // namespace escape
