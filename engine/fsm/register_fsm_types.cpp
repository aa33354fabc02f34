/*
 * Describes the state machine and its stock actions to the global class registry: their names,
 * base and fields and, for the machine, two methods that can be called by name. The body registers
 * the core and animation types first, then the machine, the abstract action base and the actions
 * that derive from it. Each entry ties a string to a C++ member, so the member can be renamed in
 * code while the string that data uses stays the same.
 */
#include "engine/fsm/register_fsm_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/anim/register_anim_types.h"
#include "engine/core/scene_file.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"

namespace escape {

void RegisterFsmTypes() {
    static std::once_flag once;
    // Callers on other threads wait here until the first call is done, so none goes on with a
    // half-filled registry. If the body throws, the flag stays unset and the next call runs it
    // again from the top. The body must not call RegisterFsmTypes itself, since it would wait on
    // its own unfinished call.
    std::call_once(once, [] {
        RegisterCoreTypes();
        RegisterAnimTypes();  // the animator and the UI types the stock actions use
        auto& r = ClassRegistry::Global();
        // Only the serialised fields are listed; the active state, the queue and the delayed
        // events belong to the running machine. Initialise adds an entry of globalVariables only
        // when the run has no global of that name and type: if one machine brings int "n" as 1 and
        // a later one brings it as 5, it stays 1. The two methods bind to the ByName forms, which
        // take a single string; SendEvent itself has three parameters, and a member pointer does
        // not carry their defaults.
        r.Register<StateMachine>("StateMachine")
            .Field("fsmName", &StateMachine::fsmName)
            .Field("startState", &StateMachine::startState)
            .Field("restartOnEnable", &StateMachine::restartOnEnable)
            .Field("variables", &StateMachine::variables)
            .Field("globalVariables", &StateMachine::globalVariables)
            .Field("globalTransitions", &StateMachine::globalTransitions)
            .Field("states", &StateMachine::states)
            .Method("SetState", &StateMachine::SetStateByName)
            .Method("SendEvent", &StateMachine::SendEventByName);
        r.Register<FsmAction>("FsmAction").Abstract();

        // For anything an action undoes on exit, note that ExitActiveState calls OnExit on each
        // action of the state, even one whose OnEnter was not reached because an earlier action
        // caused a transition.
        r.Register<ActivateObject>("ActivateObject")
            .Base<FsmAction>()
            .Field("gameObject", &ActivateObject::gameObject)
            .Field("activate", &ActivateObject::activate)
            .Field("resetOnExit", &ActivateObject::resetOnExit);
        r.Register<SetComponentEnabled>("SetComponentEnabled")
            .Base<FsmAction>()
            .Field("gameObject", &SetComponentEnabled::gameObject)
            .Field("component", &SetComponentEnabled::component)
            .Field("enable", &SetComponentEnabled::enable)
            .Field("resetOnExit", &SetComponentEnabled::resetOnExit);
        r.Register<SetSprite>("SetSprite")
            .Base<FsmAction>()
            .Field("gameObject", &SetSprite::gameObject)
            .Field("sprite", &SetSprite::sprite);
        r.Register<SetPosition>("SetPosition")
            .Base<FsmAction>()
            .Field("gameObject", &SetPosition::gameObject)
            .Field("vector", &SetPosition::vector)
            .Field("x", &SetPosition::x)
            .Field("y", &SetPosition::y)
            .Field("z", &SetPosition::z)
            .Field("local", &SetPosition::local)
            .Field("everyFrame", &SetPosition::everyFrame);
        r.Register<MovePosition>("MovePosition")
            .Base<FsmAction>()
            .Field("gameObject", &MovePosition::gameObject)
            .Field("to", &MovePosition::to)
            .Field("time", &MovePosition::time)
            .Field("local", &MovePosition::local)
            .Field("finishEvent", &MovePosition::finishEvent);

        r.Register<CallMethod>("CallMethod")
            .Base<FsmAction>()
            .Field("gameObject", &CallMethod::gameObject)
            .Field("component", &CallMethod::component)
            .Field("method", &CallMethod::method)
            .Field("argument", &CallMethod::argument)
            .Field("everyFrame", &CallMethod::everyFrame);

        r.Register<PlayAnimation>("PlayAnimation")
            .Base<FsmAction>()
            .Field("gameObject", &PlayAnimation::gameObject)
            .Field("stateName", &PlayAnimation::stateName)
            .Field("layer", &PlayAnimation::layer)
            .Field("normalizedTime", &PlayAnimation::normalizedTime)
            .Field("everyFrame", &PlayAnimation::everyFrame);
        r.Register<ClickEvent>("ClickEvent")
            .Base<FsmAction>()
            .Field("gameObject", &ClickEvent::gameObject)
            .Field("eventTarget", &ClickEvent::eventTarget)
            .Field("sendEvent", &ClickEvent::sendEvent);
        // The registered name differs from the class name here, and is separate from the machine's
        // method "SendEvent" above. A delay above 0 given to StateMachine::SendEventTo is stored
        // with the current state visit: sent at time 2.0 with delay 0.5, the event goes out in the
        // first update at or after 2.5, and is dropped if the state has been left by then, even if
        // it was entered again.
        r.Register<SendEventAction>("SendEvent")
            .Base<FsmAction>()
            .Field("eventTarget", &SendEventAction::eventTarget)
            .Field("sendEvent", &SendEventAction::sendEvent)
            .Field("delay", &SendEventAction::delay)
            .Field("everyFrame", &SendEventAction::everyFrame);
        r.Register<Wait>("Wait")
            .Base<FsmAction>()
            .Field("time", &Wait::time)
            .Field("finishEvent", &Wait::finishEvent)
            .Field("realTime", &Wait::realTime);
        r.Register<NextFrameEvent>("NextFrameEvent").Base<FsmAction>().Field("sendEvent", &NextFrameEvent::sendEvent);

        // A state sends itself FINISHED only once each of its actions has finished, so a single
        // action that keeps running holds that event back for the whole state.
        r.Register<SetIntValue>("SetIntValue")
            .Base<FsmAction>()
            .Field("intVariable", &SetIntValue::intVariable)
            .Field("intValue", &SetIntValue::intValue)
            .Field("everyFrame", &SetIntValue::everyFrame);
        r.Register<IntAdd>("IntAdd")
            .Base<FsmAction>()
            .Field("intVariable", &IntAdd::intVariable)
            .Field("add", &IntAdd::add)
            .Field("everyFrame", &IntAdd::everyFrame);
        r.Register<IntCompare>("IntCompare")
            .Base<FsmAction>()
            .Field("integer1", &IntCompare::integer1)
            .Field("integer2", &IntCompare::integer2)
            .Field("equal", &IntCompare::equal)
            .Field("lessThan", &IntCompare::lessThan)
            .Field("greaterThan", &IntCompare::greaterThan)
            .Field("everyFrame", &IntCompare::everyFrame);
        r.Register<SetFloatValue>("SetFloatValue")
            .Base<FsmAction>()
            .Field("floatVariable", &SetFloatValue::floatVariable)
            .Field("floatValue", &SetFloatValue::floatValue)
            .Field("everyFrame", &SetFloatValue::everyFrame);
        r.Register<SetBoolValue>("SetBoolValue")
            .Base<FsmAction>()
            .Field("boolVariable", &SetBoolValue::boolVariable)
            .Field("boolValue", &SetBoolValue::boolValue)
            .Field("everyFrame", &SetBoolValue::everyFrame);
        r.Register<BoolTest>("BoolTest")
            .Base<FsmAction>()
            .Field("boolVariable", &BoolTest::boolVariable)
            .Field("isTrue", &BoolTest::isTrue)
            .Field("isFalse", &BoolTest::isFalse)
            .Field("everyFrame", &BoolTest::everyFrame);
        r.Register<SetStringValue>("SetStringValue")
            .Base<FsmAction>()
            .Field("stringVariable", &SetStringValue::stringVariable)
            .Field("stringValue", &SetStringValue::stringValue)
            .Field("everyFrame", &SetStringValue::everyFrame);
        // The event fields are equalEvent and notEqualEvent here, but equal, lessThan and
        // greaterThan in IntCompare, so entries cannot be copied between the two unchanged.
        r.Register<StringCompare>("StringCompare")
            .Base<FsmAction>()
            .Field("stringVariable", &StringCompare::stringVariable)
            .Field("compareTo", &StringCompare::compareTo)
            .Field("equalEvent", &StringCompare::equalEvent)
            .Field("notEqualEvent", &StringCompare::notEqualEvent)
            .Field("storeResult", &StringCompare::storeResult)
            .Field("everyFrame", &StringCompare::everyFrame);
    });
}

}  // namespace escape
