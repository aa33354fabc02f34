#pragma once
// The base of the game's own state actions: what they share beyond the
// package's action base. Bad data (a parameter naming an object, state or
// event that is not there) is reported once per action, in one line naming
// the scene, the object, the machine, the state and the action; the action
// then does what it would do with the parameter left as none, so the level
// plays on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/fsm_action.h"
#include "engine/fsm/state_machine.h"
#include "game/level/actions/vt_scene_ref.h"

namespace escape {

// An action that consumes events by name without a transition of its own;
// the check for events nobody takes asks it too.
class IVTEventListener {
public:
    virtual ~IVTEventListener() = default;
    virtual bool ListensFor(std::string_view event) const = 0;
};

class VTAction : public FsmAction {
public:
    // "scene \"Level1\" : Room/Door : FSM : Closed : VTClickEvent : <what>", once per distinct `what`.
    void ReportBadData(std::string_view what);
    // The line of a reference the scene could not resolve, if any; true when it was missing.
    template <class T>
    bool ReportMissing(const VTSceneRef<T>& ref) {
        if (!ref.IsMissing()) return false;
        ReportBadData(ref.missing + " (read as none)");
        return true;
    }

    // Switches `machine` to `stateName`, or reports a state it does not have (and switches nothing).
    void ChangeState(StateMachine& machine, const std::string& stateName);

    // The machines `target` names; a name or reference that finds none is reported.
    std::vector<StateMachine*> ResolveTargets(const FsmEventTarget& target);
    // Sends `event` to `target` (at once) and reports an event that no state of
    // the machines it reaches takes. Broadcasts are not checked: most machines
    // they reach are not meant to take them.
    void SendChecked(const FsmEventTarget& target, const FsmEvent& event);

    // Whether `machine` has any use for `event`: a transition, a global
    // transition, the finished event, or an action listening for it.
    static bool TakesEvent(StateMachine& machine, std::string_view event);
    // "Room/Door : FSM"
    static std::string MachineName(const StateMachine& machine);

private:
    std::vector<std::string> m_Reported;
};

// The name of the scene an object belongs to, for messages.
std::string SceneNameOf(const SceneObject* object);

}  // namespace escape
