#pragma once
// Parameter types of state actions. A value parameter is a constant, bound to
// a named variable (local first, then global), or "none". In scene files:
//   constant:  the value itself (5, 1.5, true, "text", [x, y, z], {"object": "Path"})
//   variable:  {"var": "name"}   ({"var": ""} or {"var": null} reads as none)
//   none:      null, {"none": true}, or the string "none" for non-string kinds
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/field_codec.h"
#include "engine/core/field_copy.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"
#include "engine/fsm/fsm_variables.h"

namespace escape {

class StateMachine;

template <class T>
struct FsmParam {
    enum class Mode { Constant, Variable, None };
    Mode mode = Mode::Constant;
    T value{};
    std::string variable;

    FsmParam() = default;
    FsmParam(T v) : value(std::move(v)) {}
    static FsmParam Var(std::string name) {
        FsmParam p;
        p.mode = name.empty() ? Mode::None : Mode::Variable;
        p.variable = std::move(name);
        return p;
    }
    static FsmParam None() {
        FsmParam p;
        p.mode = Mode::None;
        return p;
    }
    bool IsNone() const { return mode == Mode::None; }
    bool UsesVariable() const { return mode == Mode::Variable; }
};

using FsmInt = FsmParam<int>;
using FsmFloat = FsmParam<float>;
using FsmBool = FsmParam<bool>;
using FsmString = FsmParam<std::string>;
using FsmObject = FsmParam<Ref<SceneObject>>;
using FsmVector3 = FsmParam<Vec3>;
// An object parameter naming a resource of kind R: a constant given by its
// path, or bound to an object variable (which then holds the resource).
// Anything else in the variable, such as a scene object, reads as none.
template <class R>
using FsmResource = FsmParam<std::shared_ptr<R>>;

// The one argument of a call by name: none, or a parameter of one kind. The
// alternatives are in the order of ValueKind. In scene files:
//   none:      null (or the key left out)
//   constant:  true, 3, 1.5, "text", {"object": "Path"}
//   any form:  {"type": "int", "value": <an int parameter>}, e.g. {"type": "int", "value": {"var": "a"}}
//              (type bool, int, float, string or object)
using FsmArgument = std::variant<std::monostate, FsmBool, FsmInt, FsmFloat, FsmString, FsmObject>;

inline ValueKind ArgumentKind(const FsmArgument& a) { return static_cast<ValueKind>(a.index()); }

// An object parameter that defaults to the machine's own scene object.
// In scene files: "owner" or null for the owner; otherwise an object
// parameter ({"object": "Path"} or {"var": "name"}).
struct FsmOwnerDefault {
    bool useOwner = true;
    FsmObject object;

    static FsmOwnerDefault Owner() { return {}; }
    static FsmOwnerDefault Specified(SceneObject* o) {
        FsmOwnerDefault d;
        d.useOwner = false;
        d.object = FsmObject(Ref<SceneObject>(o));
        return d;
    }
};

// In a copied machine, object parameters pointing into the copied subtree point at the copies.
template <class T>
struct FieldRemap<FsmParam<T>> {
    static void Apply(FsmParam<T>& p, const ObjectRemap& remap) { FieldRemap<T>::Apply(p.value, remap); }
};

template <>
struct FieldRemap<FsmOwnerDefault> {
    static void Apply(FsmOwnerDefault& d, const ObjectRemap& remap) { FieldRemap<FsmObject>::Apply(d.object, remap); }
};

template <>
struct FieldRemap<FsmArgument> {
    static void Apply(FsmArgument& a, const ObjectRemap& remap) {
        if (auto* object = std::get_if<FsmObject>(&a)) FieldRemap<FsmObject>::Apply(*object, remap);
    }
};

// An event by name; empty is none. In scene files: a string or null.
struct FsmEvent {
    std::string name;
    FsmEvent() = default;
    FsmEvent(std::string n) : name(std::move(n)) {}
    FsmEvent(const char* n) : name(n) {}
    bool IsNone() const { return name.empty(); }
    operator std::string_view() const { return name; }
};

// Where an event goes. In scene files:
//   "self" | "broadcast"
//   {"target": "self"}
//   {"target": "broadcast", "excludeSelf": true}
//   {"target": "object", "object": <owner default>, "fsmName": "Main"}   (every machine on it, or the named one)
//   {"target": "object", "objectName": "Door", "fsmName": "Main"}        (found by name when sent)
//   {"target": "machine", "machine": {"object": "Door", "component": "StateMachine"}}
struct FsmEventTarget {
    enum class Kind { Self, Object, Machine, Broadcast };
    Kind kind = Kind::Self;
    FsmOwnerDefault object;
    std::string objectName;
    std::string fsmName;
    Ref<StateMachine> machine;
    bool excludeSelf = false;

    static FsmEventTarget Self() { return {}; }
    static FsmEventTarget Broadcast(bool excludeSelf = false) {
        FsmEventTarget t;
        t.kind = Kind::Broadcast;
        t.excludeSelf = excludeSelf;
        return t;
    }
    static FsmEventTarget OnObject(SceneObject* o, std::string fsmName = {}) {
        FsmEventTarget t;
        t.kind = Kind::Object;
        t.object = FsmOwnerDefault::Specified(o);
        t.fsmName = std::move(fsmName);
        return t;
    }
    static FsmEventTarget ToMachine(StateMachine* m);
};

template <>
struct FieldRemap<FsmEventTarget> {
    static void Apply(FsmEventTarget& t, const ObjectRemap& remap);  // in fsm_codecs.cpp, where machines are known
};

namespace detail {
// Reads the variable/none forms; returns true when `j` was one of them.
template <class T>
bool ReadFsmParamForm(const nlohmann::json& j, FsmParam<T>& out) {
    if (j.is_null()) {
        out = FsmParam<T>::None();
        return true;
    }
    if constexpr (!std::is_same_v<T, std::string>) {
        if (j.is_string() && j.get<std::string>() == "none") {
            out = FsmParam<T>::None();
            return true;
        }
    }
    if (j.is_object()) {
        if (auto n = j.find("none"); n != j.end() && n->is_boolean() && n->get<bool>()) {
            out = FsmParam<T>::None();
            return true;
        }
        if (auto v = j.find("var"); v != j.end()) {
            out = FsmParam<T>::Var(v->is_string() ? v->get<std::string>() : std::string());
            return true;
        }
    }
    return false;
}
}  // namespace detail

template <class T>
struct FieldCodec<FsmParam<T>> {
    static bool Read(const nlohmann::json& j, FsmParam<T>& out, LoadContext& ctx, std::string& error) {
        if (detail::ReadFsmParamForm(j, out)) return true;
        out.mode = FsmParam<T>::Mode::Constant;
        out.variable.clear();
        return FieldCodec<T>::Read(j, out.value, ctx, error);
    }
};

template <>
struct FieldCodec<FsmOwnerDefault> {
    static bool Read(const nlohmann::json& j, FsmOwnerDefault& out, LoadContext& ctx, std::string& error);
};

template <>
struct FieldCodec<FsmArgument> {
    static bool Read(const nlohmann::json& j, FsmArgument& out, LoadContext& ctx, std::string& error);
};

template <>
struct FieldCodec<FsmEvent> {
    static bool Read(const nlohmann::json& j, FsmEvent& out, LoadContext& ctx, std::string& error);
};

template <>
struct FieldCodec<FsmEventTarget> {
    static bool Read(const nlohmann::json& j, FsmEventTarget& out, LoadContext& ctx, std::string& error);
};

}  // namespace escape
