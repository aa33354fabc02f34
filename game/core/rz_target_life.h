#pragma once
// Whether the target of a registration (an event handler, a scheduled step)
// is still there. An engine object or component is watched through a Ref kept
// beside the registration, so one that outlives its target is found, never
// called and dropped; any other target cannot be watched and counts as alive.
//
//   RZTargetLife life = RZTargetLife::Of(target);   // watches only engine objects
//   if (life.Gone()) ...                            // skip it, drop it later
#include <concepts>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"

namespace escape {

class RZTargetLife {
public:
    RZTargetLife() = default;
    explicit RZTargetLife(const Object* object)
        : ref_(const_cast<Object*>(object)), type_(object ? &typeid(*object) : nullptr) {}

    // Watches `target` when its type is an engine object; otherwise nothing.
    template <class T>
    static RZTargetLife Of(const T* target) {
        if constexpr (std::derived_from<T, Object>) {
            return RZTargetLife(static_cast<const Object*>(target));
        } else {
            (void)target;
            return {};
        }
    }

    bool Watched() const { return ref_.WasSet(); }
    // Watched and destroyed (its destruction has completed).
    bool Gone() const { return ref_.WasSet() && !ref_; }
    // The watched target's class (as it was when watching began), also once
    // it is gone; empty when nothing is watched.
    std::string ClassName() const;
    void Reset() {
        ref_.Reset();
        type_ = nullptr;
    }

    // False when no engine object has been destroyed since the count in `seen`
    // (which it brings up to date): nothing watched can have gone meanwhile.
    static bool AnyGoneSince(uint64_t& seen) {
        uint64_t now = Object::DestroyedCount();
        if (now == seen) return false;
        seen = now;
        return true;
    }

private:
    Ref<Object> ref_;
    const std::type_info* type_ = nullptr;
};

}  // namespace escape
