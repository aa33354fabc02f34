#pragma once
// State-machine variables: named, typed values held by a machine (local) or
// by the run (global). A variable is found by its name and its type.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/field_copy.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"

namespace escape {

enum class FsmVarType { Int, Float, Bool, String, Object, Vector3 };

// The alternatives are in the order of FsmVarType.
using FsmValue = std::variant<int, float, bool, std::string, Ref<SceneObject>, Vec3>;

template <class T>
struct FsmTypeOf;
template <> struct FsmTypeOf<int> { static constexpr FsmVarType value = FsmVarType::Int; };
template <> struct FsmTypeOf<float> { static constexpr FsmVarType value = FsmVarType::Float; };
template <> struct FsmTypeOf<bool> { static constexpr FsmVarType value = FsmVarType::Bool; };
template <> struct FsmTypeOf<std::string> { static constexpr FsmVarType value = FsmVarType::String; };
template <> struct FsmTypeOf<Ref<SceneObject>> { static constexpr FsmVarType value = FsmVarType::Object; };
template <> struct FsmTypeOf<Vec3> { static constexpr FsmVarType value = FsmVarType::Vector3; };

const char* FsmVarTypeName(FsmVarType type);
// "int", "float", "bool", "string", "object", "vector3"; false for anything else.
bool ParseFsmVarType(std::string_view text, FsmVarType& out);
FsmValue DefaultFsmValue(FsmVarType type);

struct FsmVariable {
    std::string name;
    FsmVarType type = FsmVarType::Int;
    FsmValue value = 0;
    // An object variable holds a scene object or a resource (a sprite, an
    // audio clip); setting one clears the other.
    std::shared_ptr<Resource> resource;

    template <class T>
    T* As() {
        return std::get_if<T>(&value);
    }
};

// A set of variables. Elements never move once added, so a reference read
// from a scene file can be fixed up in place.
class FsmVariables {
public:
    FsmVariable* Find(std::string_view name, FsmVarType type);
    const FsmVariable* Find(std::string_view name, FsmVarType type) const;
    // The variable of that name and type, added with the type's default value when missing.
    FsmVariable& Declare(std::string_view name, FsmVarType type);

    template <class T>
    T* Get(std::string_view name) {
        FsmVariable* v = Find(name, FsmTypeOf<T>::value);
        return v ? v->As<T>() : nullptr;
    }
    template <class T>
    void Set(std::string_view name, T value) {
        *Declare(name, FsmTypeOf<T>::value).template As<T>() = std::move(value);
    }

    size_t Size() const { return vars_.size(); }
    bool Empty() const { return vars_.empty(); }
    std::deque<FsmVariable>& Items() { return vars_; }
    const std::deque<FsmVariable>& Items() const { return vars_; }

private:
    std::deque<FsmVariable> vars_;
};

// Object variables of a copied machine that point into the copied subtree point at the copies.
template <>
struct FieldRemap<FsmVariables> {
    static void Apply(FsmVariables& vars, const ObjectRemap& remap) {
        for (FsmVariable& v : vars.Items()) {
            if (auto* ref = v.As<Ref<SceneObject>>()) FieldRemap<Ref<SceneObject>>::Apply(*ref, remap);
        }
    }
};

// The resource defining the game's global variables: {"variables": [...]},
// each entry as in a machine's "variables".
inline constexpr const char* kFsmGlobalsResource = "FsmGlobals";

// The global variables of the current run (e.g. the int "VTGlobalCurStage"):
// those of kFsmGlobalsResource when it exists, then any that machines declare.
FsmVariables& GlobalFsmVariables();

}  // namespace escape
