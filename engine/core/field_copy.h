#pragma once
// Copying a serialised field from one object to another of its class (a clone
// of a live object), and pointing the copied references that lead into the
// cloned objects at their copies instead. FieldCopy copies, FieldRemap
// repoints; both are specialised for the kinds that need more than `=`.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace escape {

// Maps an original object or component of a cloned subtree to its copy;
// anything else maps to nullptr (the reference is kept as it is).
using ObjectRemap = std::function<Object*(const Object*)>;

template <class M>
struct FieldRemap {
    static void Apply(M&, const ObjectRemap&) {}
};

template <class T>
struct FieldRemap<Ref<T>> {
    static void Apply(Ref<T>& ref, const ObjectRemap& remap) {
        if (T* target = ref.Get()) {
            if (Object* copy = remap(target)) {
                if (auto* typed = dynamic_cast<T*>(copy)) ref = Ref<T>(typed);
            }
        }
    }
};

template <class T>
struct FieldRemap<std::vector<T>> {
    static void Apply(std::vector<T>& values, const ObjectRemap& remap) {
        for (T& v : values) FieldRemap<T>::Apply(v, remap);
    }
};

template <class M>
struct FieldCopy {
    static void Copy(M& to, const M& from, const ObjectRemap& remap) {
        to = from;
        FieldRemap<M>::Apply(to, remap);
    }
};

template <class T>
struct FieldCopy<std::vector<T>> {
    static void Copy(std::vector<T>& to, const std::vector<T>& from, const ObjectRemap& remap) {
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCopy<T>::Copy(to[i], from[i], remap);
    }
};

// A new object of the same registered class with its fields copied; nullptr
// for a class data cannot create (defined with the class registry).
std::unique_ptr<Object> CopyRegisteredObject(const Object& from, const ObjectRemap& remap);

// Owned objects of registered classes (state actions) are copied through the registry.
template <class T>
struct FieldCopy<std::unique_ptr<T>> {
    static void Copy(std::unique_ptr<T>& to, const std::unique_ptr<T>& from, const ObjectRemap& remap) {
        static_assert(std::is_base_of_v<Object, T>);
        to.reset();
        if (!from) return;
        std::unique_ptr<Object> copy = CopyRegisteredObject(*from, remap);
        if (auto* typed = dynamic_cast<T*>(copy.get())) {
            copy.release();
            to.reset(typed);
        }
    }
};

}  // namespace escape
