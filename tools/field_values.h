#pragma once
// Reading the registered fields of a loaded object by their types: which
// variable a parameter binds, which reference a game action read as none,
// which event target, object, machine, text or number a field holds.
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/fsm/fsm_params.h"
#include "engine/fsm/fsm_variables.h"

namespace escape::tool {

struct Bound {
    std::string name;
    FsmVarType type;
};

template <class T>
bool Is(std::type_index t) {
    return t == std::type_index(typeid(T));
}

// The variable a parameter field is bound to, whatever kind of parameter it is.
std::optional<Bound> BoundOf(std::type_index t, const void* p);
// The loader's message for a reference that a game action reads as none.
const std::string* MissingRef(std::type_index t, const void* p);
const FsmEventTarget* TargetOf(std::type_index t, const void* p);
// The object an owner-default field names, when it can be known before the run.
std::optional<SceneObject*> ObjectOf(std::type_index t, const void* p, SceneObject* owner);
StateMachine* MachineOf(std::type_index t, const void* p);
// A constant text or number (a plain field, or a parameter not bound to a variable).
std::optional<std::string> TextOf(std::type_index t, const void* p);
std::optional<int> IntOf(std::type_index t, const void* p);

// Every registered field of an object's class and its bases, with its value.
struct FieldValue {
    const FieldInfo* info;
    const void* value;
};

std::vector<FieldValue> FieldsOf(const Object& object, const ClassInfo* cls);
const FieldValue* Named(const std::vector<FieldValue>& fields, std::string_view name);

}  // namespace escape::tool
