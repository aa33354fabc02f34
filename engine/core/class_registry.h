#pragma once
// Classes that data may create by name (components, configuration assets,
// state actions), with their serialised fields and the methods data may call.
// Only registered classes can be created from data.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/field_copy.h"
#include "engine/core/load_context.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace escape {

struct FieldInfo {
    std::string name;
    std::function<bool(Object&, const nlohmann::json&, LoadContext&, std::string& error)> read;
    // Copies the field's value from `from` (an object of the same class) and
    // points its references into a cloned subtree at the copies.
    std::function<void(Object& to, const Object& from, const ObjectRemap& remap)> copy;
    // The member's type and where it lives in an object of the class, for
    // tools that inspect loaded data (the asset validator).
    std::type_index type = typeid(void);
    std::function<const void*(const Object&)> address;
};

struct MethodInfo {
    std::string name;
    std::function<void(Object&, std::span<const Value>)> call;
    ValueKind argument = ValueKind::None;  // what its one argument is, if it has one

    // Whether a call with an argument of `given` kind reaches it as meant:
    // the same kind, or an int for a float and back.
    bool Accepts(ValueKind given) const;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Object>()> create;  // empty for abstract classes
    std::function<bool(const Object&)> isInstance;     // the object is this class or derives from it
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(const ClassInfo& other) const;
};

template <class T>
class ClassBuilder;

class ClassRegistry {
public:
    static ClassRegistry& Global();

    // Registers (or re-registers) T under name. Registration is idempotent.
    template <class T>
    ClassBuilder<T> Register(std::string name);

    const ClassInfo* Find(std::string_view name) const;
    const ClassInfo* Find(std::type_index type) const;
    template <class T>
    const ClassInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered class of a live object: its own class, or else the most
    // derived registered class it inherits from (a subclass that was never
    // registered still answers to its base's fields and methods).
    const ClassInfo* ClassOf(const Object& object) const;

    // Calls a registered method by name on an object; false when there is none.
    bool Invoke(Object& target, std::string_view method, std::span<const Value> args = {}) const;

    ClassInfo& Add(std::string name, std::type_index type);

private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    mutable std::unordered_map<std::type_index, const ClassInfo*> derivedCache_;
};

namespace detail {
template <class T>
struct RefTarget {
    using type = void;
};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};

// The object itself when `isWanted` takes it; else the scene object of a
// component, or the first such component of a scene object; else nullptr.
Object* ObjectArgument(Object* given, bool (*isWanted)(const Object*));

template <class T>
T* ObjectArgumentAs(std::span<const Value> args, size_t i) {
    if (i >= args.size()) return nullptr;
    auto* ref = std::get_if<Ref<Object>>(&args[i]);
    if (!ref) return nullptr;
    Object* found = ObjectArgument(ref->Get(), [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; });
    return dynamic_cast<T*>(found);
}

template <class A>
constexpr ValueKind ArgumentKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ValueKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ValueKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ValueKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ValueKind::String;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return ValueKind::Object;
    else if constexpr (!std::is_void_v<typename RefTarget<D>::type>) return ValueKind::Object;
    else static_assert(sizeof(D) == 0, "a method data may call takes a bool, int, float, string or object argument");
}

template <class A>
std::decay_t<A> ValueAs(std::span<const Value> args, size_t i) {
    using D = std::decay_t<A>;
    if constexpr (std::is_pointer_v<D>) {
        return ObjectArgumentAs<std::remove_cv_t<std::remove_pointer_t<D>>>(args, i);
    } else if constexpr (!std::is_void_v<typename RefTarget<D>::type>) {
        return D(ObjectArgumentAs<typename RefTarget<D>::type>(args, i));
    } else {
        if (i < args.size()) {
            if (auto* v = std::get_if<D>(&args[i])) return *v;
            if constexpr (std::is_same_v<D, float>) {
                if (auto* iv = std::get_if<int>(&args[i])) return static_cast<float>(*iv);
            }
            if constexpr (std::is_same_v<D, int>) {
                if (auto* fv = std::get_if<float>(&args[i])) return static_cast<int>(*fv);
            }
        }
        return D{};
    }
}
}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {
        info_.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info_.create = [] { return std::unique_ptr<Object>(new T()); };
        }
    }

    template <class B>
    ClassBuilder& Base() {
        info_.base = ClassRegistry::Global().Find<B>();
        return *this;
    }

    ClassBuilder& Abstract() {
        info_.create = nullptr;
        return *this;
    }

    template <class M, class C>
    ClassBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({std::move(name),
                                [member](Object& o, const nlohmann::json& j, LoadContext& ctx, std::string& error) {
                                    return FieldCodec<M>::Read(j, static_cast<T&>(o).*member, ctx, error);
                                },
                                [member](Object& to, const Object& from, const ObjectRemap& remap) {
                                    FieldCopy<M>::Copy(static_cast<T&>(to).*member, static_cast<const T&>(from).*member,
                                                       remap);
                                },
                                std::type_index(typeid(M)),
                                [member](const Object& o) -> const void* { return &(static_cast<const T&>(o).*member); }});
        return *this;
    }

    // A method that data may call by name: no arguments, or one bool, int,
    // float, string or object argument. An object argument is a pointer or a
    // Ref to an Object class (a scene object, a component class).
    template <class C>
    ClassBuilder& Method(std::string name, void (C::*fn)()) {
        info_.methods.push_back({std::move(name), [fn](Object& o, std::span<const Value>) { (static_cast<T&>(o).*fn)(); },
                                 ValueKind::None});
        return *this;
    }
    template <class C, class A>
    ClassBuilder& Method(std::string name, void (C::*fn)(A)) {
        info_.methods.push_back({std::move(name), [fn](Object& o, std::span<const Value> args) {
                                     (static_cast<T&>(o).*fn)(detail::ValueAs<A>(args, 0));
                                 },
                                 detail::ArgumentKindOf<A>()});
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
ClassBuilder<T> ClassRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Object, T>);
    return ClassBuilder<T>(Add(std::move(name), std::type_index(typeid(T))));
}

}  // namespace escape
