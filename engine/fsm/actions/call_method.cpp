/*
 * Calls a method by name on a component of the target object. CheckLoaded tests the class, the
 * method and the kind of argument against the class registry and explains the first mismatch. Call
 * looks the component up anew each time, so it follows a target that changes between updates, and
 * a failure there is logged without keeping the action from finishing.
 */
#include "engine/core/class_registry.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"

namespace escape {

bool CallMethod::CheckLoaded(std::string& error) const {
    if (component.empty() || method.empty()) {
        error = "needs the \"component\" class and the \"method\" to call";
        return false;
    }
    const ClassInfo* info = ClassRegistry::Global().Find(component);
    if (!info) {
        error = "the class \"" + component + "\" is not registered";
        return false;
    }
    const MethodInfo* m = info->FindMethod(method);
    if (!m) {
        error = "the class \"" + component + "\" has no method \"" + method + "\" that data may call";
        return false;
    }
    const ValueKind given = ArgumentKind(argument);
    if (!m->Accepts(given)) {
        error = "\"" + component + "." + method + "\" takes " + ValueKindName(m->argument) + " argument, the action gives " +
                ValueKindName(given) + " argument";
        return false;
    }
    return true;
}

void CallMethod::Call() {
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    Component* c = target ? target->GetComponentByClass(component) : nullptr;
    if (!c) {
        LogWarning("no component \"" + component + "\" on " + (target ? target->Path() : std::string("(no object)")));
        return;
    }
    // The span below only points at this local, so it has to live until Invoke returns.
    const Value arg = Get(argument);
    std::span<const Value> args;
    // An argument that holds nothing becomes an empty span: the method gets no argument, not one
    // empty value.
    if (!std::holds_alternative<std::monostate>(arg)) args = std::span<const Value>(&arg, 1);
    if (!ClassRegistry::Global().Invoke(*c, method, args)) LogWarning("no method \"" + method + "\" on " + target->Path());
}

void CallMethod::OnEnter() {
    Call();
    if (!everyFrame) Finish();
}

void CallMethod::OnUpdate() { Call(); }

}  // namespace escape
