/*
 * Ties an action to the machine and state that hold it. Owner lookup, event sending and variable
 * lookup go through machine_, and each copes with it being null, so a detached action can still
 * read its parameters and log. Warnings carry Context() in front of their text.
 */
#include "engine/fsm/fsm_action.h"

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/fsm/fsm_state.h"
#include "engine/fsm/state_machine.h"

namespace escape {

void FsmAction::Finish() { finished_ = true; }

SceneObject* FsmAction::Owner() const { return machine_ ? machine_->Owner() : nullptr; }

SceneObject* FsmAction::GetOwnerDefaultTarget(const FsmOwnerDefault& target) const {
    if (target.useOwner) return Owner();
    return GetObject(target.object);
}

void FsmAction::SendEvent(const FsmEventTarget& target, std::string_view event, float delay) const {
    if (machine_) machine_->SendEventTo(target, event, delay, this);
}

Value FsmAction::Get(const FsmArgument& a) const {
    // The held alternative picks the Get overload, so a bound variable is read at the moment of
    // this call: an FsmInt bound to "a" yields whatever a holds now.
    return std::visit(
        [&](const auto& p) -> Value {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, std::monostate>) {
                return Value();
            } else if constexpr (std::is_same_v<P, FsmObject>) {
                return Value(Ref<Object>(GetObject(p)));
            } else {
                return Value(Get(p));
            }
        },
        a);
}

const std::string& FsmAction::ActionName() const {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::string unregistered = "(unregistered action)";
    const ClassInfo* info = ClassRegistry::Global().ClassOf(*this);
    return info ? info->name : unregistered;
}

std::string FsmAction::Context() const {
    std::string text = Owner() ? Owner()->Path() : std::string("(no object)");
    text += " : ";
    text += machine_ ? machine_->FsmName() : std::string("(no machine)");
    text += " : ";
    text += state_ ? state_->name : std::string("(no state)");
    text += " : ";
    text += ActionName();
    return text;
}

void FsmAction::LogWarning(std::string_view text) const { Log::Warning(Context() + " : " + std::string(text)); }

FsmVariable* FsmAction::BoundVariable(const std::string& name, FsmVarType type) const {
    if (name.empty()) return nullptr;
    // Without a machine, the global variables alone are searched. A miss is logged on each lookup,
    // and Get then returns its default.
    FsmVariable* v = machine_ ? machine_->FindVariable(name, type) : GlobalFsmVariables().Find(name, type);
    if (!v) LogWarning("Could not find variable: " + name);
    return v;
}

}  // namespace escape
