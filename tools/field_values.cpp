/*
 * Reads fields of loaded objects without knowing their types at compile time. FieldsOf() pairs
 * each registered field with its address, and the other functions compare the type with the ones
 * they know before casting the pointer. The pointer must therefore really point to a value of the
 * type passed with it, as nothing else checks the cast. A type that a function does not handle
 * gives an empty result, not an error.
 */
#include "tools/field_values.h"

#include <variant>

#include "engine/audio/audio_clip.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"
#include "game/level/actions/vt_scene_ref.h"

namespace escape::tool {

namespace {

// The type comes from the caller because the parameter itself supplies only the variable's name
// here.
template <class T>
std::optional<Bound> BoundOfParam(const FsmParam<T>& p, FsmVarType type) {
    if (!p.UsesVariable()) return std::nullopt;
    return Bound{p.variable, type};
}

}  // namespace

// The variable a parameter field is bound to, whatever kind of parameter it is.
std::optional<Bound> BoundOf(std::type_index t, const void* p) {
    if (Is<FsmInt>(t)) return BoundOfParam(*static_cast<const FsmInt*>(p), FsmVarType::Int);
    if (Is<FsmFloat>(t)) return BoundOfParam(*static_cast<const FsmFloat*>(p), FsmVarType::Float);
    if (Is<FsmBool>(t)) return BoundOfParam(*static_cast<const FsmBool*>(p), FsmVarType::Bool);
    if (Is<FsmString>(t)) return BoundOfParam(*static_cast<const FsmString*>(p), FsmVarType::String);
    if (Is<FsmVector3>(t)) return BoundOfParam(*static_cast<const FsmVector3*>(p), FsmVarType::Vector3);
    if (Is<FsmObject>(t)) return BoundOfParam(*static_cast<const FsmObject*>(p), FsmVarType::Object);
    // A resource parameter binds to an object variable.
    if (Is<FsmResource<Sprite>>(t))
        return BoundOfParam(*static_cast<const FsmResource<Sprite>*>(p), FsmVarType::Object);
    if (Is<FsmResource<AudioClip>>(t))
        return BoundOfParam(*static_cast<const FsmResource<AudioClip>*>(p), FsmVarType::Object);
    if (Is<FsmOwnerDefault>(t)) {
        const auto& d = *static_cast<const FsmOwnerDefault*>(p);
        // With useOwner set the object field is not in use, so a variable left in it does not
        // count as bound.
        return d.useOwner ? std::nullopt : BoundOfParam(d.object, FsmVarType::Object);
    }
    // Unwraps the reference and goes through the owner-default case above, so both forms follow
    // the same rule.
    if (Is<VTSceneRef<FsmOwnerDefault>>(t))
        return BoundOf(typeid(FsmOwnerDefault), &static_cast<const VTSceneRef<FsmOwnerDefault>*>(p)->value);
    if (Is<FsmArgument>(t)) {
        return std::visit(
            [](const auto& a) -> std::optional<Bound> {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, std::monostate>) {
                    return std::nullopt;
                } else {
                    // Calls back with the type of the alternative held, so an argument holding an
                    // FsmInt bound to a variable gives the same result as an FsmInt field.
                    return BoundOf(typeid(A), &a);
                }
            },
            *static_cast<const FsmArgument*>(p));
    }
    return std::nullopt;
}

// A reference that a game action reads as none, with the loader's message.
const std::string* MissingRef(std::type_index t, const void* p) {
    const std::string* missing = nullptr;
    if (Is<VTSceneRef<FsmOwnerDefault>>(t))
        missing = &static_cast<const VTSceneRef<FsmOwnerDefault>*>(p)->missing;
    if (Is<VTSceneRef<FsmEventTarget>>(t))
        missing = &static_cast<const VTSceneRef<FsmEventTarget>*>(p)->missing;
    if (Is<VTSceneRef<Ref<StateMachine>>>(t))
        missing = &static_cast<const VTSceneRef<Ref<StateMachine>>*>(p)->missing;
    // An empty message means nothing is missing and comes back as null, so callers need only test
    // the pointer.
    return missing && !missing->empty() ? missing : nullptr;
}

// The result points into the field itself and is valid only as long as the object that owns it.
const FsmEventTarget* TargetOf(std::type_index t, const void* p) {
    if (Is<FsmEventTarget>(t)) return static_cast<const FsmEventTarget*>(p);
    if (Is<VTSceneRef<FsmEventTarget>>(t)) return &static_cast<const VTSceneRef<FsmEventTarget>*>(p)->value;
    return nullptr;
}

// The object an owner-default field names, when it can be known before the run.
std::optional<SceneObject*> ObjectOf(std::type_index t, const void* p, SceneObject* owner) {
    // Two kinds of nothing come out of here: nullopt when the field is of another type or its
    // object comes from a variable, and a null pointer inside the optional when the object is
    // known to be none.
    const FsmOwnerDefault* d = nullptr;
    if (Is<FsmOwnerDefault>(t)) d = static_cast<const FsmOwnerDefault*>(p);
    if (Is<VTSceneRef<FsmOwnerDefault>>(t)) d = &static_cast<const VTSceneRef<FsmOwnerDefault>*>(p)->value;
    if (!d) return std::nullopt;
    if (d->useOwner) return owner;
    if (d->object.mode != FsmObject::Mode::Constant) return std::nullopt;
    return d->object.value.Get();
}

// Null stands both for a field of another type and for a reference that holds no machine.
StateMachine* MachineOf(std::type_index t, const void* p) {
    if (Is<Ref<StateMachine>>(t)) return static_cast<const Ref<StateMachine>*>(p)->Get();
    if (Is<VTSceneRef<Ref<StateMachine>>>(t))
        return static_cast<const VTSceneRef<Ref<StateMachine>>*>(p)->value.Get();
    return nullptr;
}

// A text bound to a variable gives nullopt, because its value is settled only while the game runs.
// A constant empty text is still returned as a value.
std::optional<std::string> TextOf(std::type_index t, const void* p) {
    if (Is<std::string>(t)) return *static_cast<const std::string*>(p);
    if (Is<FsmString>(t)) {
        const auto& s = *static_cast<const FsmString*>(p);
        if (s.mode == FsmString::Mode::Constant) return s.value;
    }
    return std::nullopt;
}

// Same rule as TextOf(): a constant 0 is a value, a variable is not.
std::optional<int> IntOf(std::type_index t, const void* p) {
    if (Is<int>(t)) return *static_cast<const int*>(p);
    if (Is<FsmInt>(t)) {
        const auto& i = *static_cast<const FsmInt*>(p);
        if (i.mode == FsmInt::Mode::Constant) return i.value;
    }
    return std::nullopt;
}

// Walks from the class to its bases, so a class's own fields come before inherited ones. A null
// class gives an empty list, and fields without an address function are left out. The addresses
// point into the object and must not be used after it is destroyed.
std::vector<FieldValue> FieldsOf(const Object& object, const ClassInfo* cls) {
    std::vector<FieldValue> out;
    for (const ClassInfo* c = cls; c; c = c->base) {
        for (const FieldInfo& f : c->fields) {
            if (f.address) out.push_back({&f, f.address(object)});
        }
    }
    return out;
}

// The first match wins, which with the order of FieldsOf() is the most derived field of that name.
// The result points into the given vector, so keep the vector alive and unchanged while using it.
const FieldValue* Named(const std::vector<FieldValue>& fields, std::string_view name) {
    for (const FieldValue& f : fields) {
        if (f.info->name == name) return &f;
    }
    return nullptr;
}

}  // namespace escape::tool
