#pragma once
// Base of every state action. The machine calls, for the actions of its
// active state and in their order:
//   Reset()   when the action is created, before its fields are read (defaults)
//   OnInit()  once, when the machine initialises
//   OnEnter() when the state is entered
//   OnUpdate() each frame while the state is active and the action has not finished
//   OnExit()  when the state is left
//   OnEvent() when an event reaches the machine while the state is active;
//             returning true consumes it (no transition follows)
// An action calls Finish() when its work is done; once every action of the
// state has finished, the machine sends itself the state's finished event.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"
#include "engine/fsm/fsm_params.h"

namespace escape {

class StateMachine;
struct FsmState;

// What an action sees of an arriving event.
struct FsmEventData {
    std::string name;
    Ref<StateMachine> sender;  // null when sent from outside any machine
    Value data;                // optional payload
};

class FsmAction : public Object {
public:
    ~FsmAction() override = default;

    virtual void Reset() {}
    virtual void OnInit() {}
    virtual void OnEnter() {}
    virtual void OnUpdate() {}
    virtual void OnExit() {}
    virtual bool OnEvent(const FsmEventData& event) {
        (void)event;
        return false;
    }
    // Checks the fields once they are read from the scene; an action whose
    // fields cannot work fails the file with `error` (default: fine).
    virtual bool CheckLoaded(std::string& error) const {
        (void)error;
        return true;
    }

    // Marks the action done for this visit of its state.
    void Finish();
    bool Finished() const { return finished_; }

    StateMachine* Machine() const { return machine_; }
    FsmState* State() const { return state_; }
    // The machine's scene object.
    SceneObject* Owner() const;
    // The object an owner-default parameter names (the owner unless another is given).
    SceneObject* GetOwnerDefaultTarget(const FsmOwnerDefault& target) const;

    // Sends `event` to `target` from this action's machine; a positive delay
    // sends it that many seconds of game time later, unless the state has
    // been left by then.
    void SendEvent(const FsmEventTarget& target, std::string_view event, float delay = 0) const;

    // A warning naming the object, the machine, the state and the action.
    void LogWarning(std::string_view text) const;
    std::string Context() const;

    // Reads a parameter: the constant, the bound variable's value, or the
    // type's default for none (and for a missing variable, with a warning).
    template <class T>
    T Get(const FsmParam<T>& p) const;
    // Writes through a parameter: to the bound variable, or to the constant; nothing for none.
    template <class T>
    void Set(FsmParam<T>& p, T value) const;
    // A resource parameter: the constant, or the bound object variable's resource when it is an R.
    template <class R>
    std::shared_ptr<R> Get(const FsmResource<R>& p) const;
    // Stores a resource through a parameter; in a bound object variable it replaces any scene object.
    template <class R>
    void Set(FsmResource<R>& p, std::shared_ptr<R> value) const;
    SceneObject* GetObject(const FsmObject& p) const { return Get(p).Get(); }
    // A call argument's value: empty for none, an object argument as a Ref<Object>.
    Value Get(const FsmArgument& a) const;
    // The variable a parameter is bound to, or nullptr (none, a constant, or missing).
    FsmVariable* BoundVariable(const std::string& name, FsmVarType type) const;

    // The registered class name ("ActivateObject").
    const std::string& ActionName() const;

private:
    friend class StateMachine;
    StateMachine* machine_ = nullptr;
    FsmState* state_ = nullptr;
    bool finished_ = false;
};

template <class T>
T FsmAction::Get(const FsmParam<T>& p) const {
    switch (p.mode) {
        case FsmParam<T>::Mode::Constant: return p.value;
        case FsmParam<T>::Mode::None: return T{};
        case FsmParam<T>::Mode::Variable:
            if (FsmVariable* v = BoundVariable(p.variable, FsmTypeOf<T>::value)) return *v->As<T>();
            return T{};
    }
    return T{};
}

template <class T>
void FsmAction::Set(FsmParam<T>& p, T value) const {
    switch (p.mode) {
        case FsmParam<T>::Mode::Constant: p.value = std::move(value); break;
        case FsmParam<T>::Mode::None: break;
        case FsmParam<T>::Mode::Variable:
            if (FsmVariable* v = BoundVariable(p.variable, FsmTypeOf<T>::value)) {
                *v->As<T>() = std::move(value);
                if constexpr (std::is_same_v<T, Ref<SceneObject>>) v->resource.reset();
            }
            break;
    }
}

template <class R>
std::shared_ptr<R> FsmAction::Get(const FsmResource<R>& p) const {
    switch (p.mode) {
        case FsmResource<R>::Mode::Constant: return p.value;
        case FsmResource<R>::Mode::None: return nullptr;
        case FsmResource<R>::Mode::Variable:
            if (FsmVariable* v = BoundVariable(p.variable, FsmVarType::Object))
                return std::dynamic_pointer_cast<R>(v->resource);
            return nullptr;
    }
    return nullptr;
}

template <class R>
void FsmAction::Set(FsmResource<R>& p, std::shared_ptr<R> value) const {
    switch (p.mode) {
        case FsmResource<R>::Mode::Constant: p.value = std::move(value); break;
        case FsmResource<R>::Mode::None: break;
        case FsmResource<R>::Mode::Variable:
            if (FsmVariable* v = BoundVariable(p.variable, FsmVarType::Object)) {
                v->resource = std::move(value);
                *v->As<Ref<SceneObject>>() = Ref<SceneObject>();
            }
            break;
    }
}

}  // namespace escape
