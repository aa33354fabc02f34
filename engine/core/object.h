#pragma once
// Base of every scene object and component, and Ref<T>: a reference that reads
// as absent once its target's destruction has completed. Refs share a small
// life record with their target instead of pointing at it directly, so a stale
// Ref never touches freed memory.
#include <cstdint>
#include <string>
#include <utility>

namespace escape {

class Object;

namespace detail {
// Shared between an object and every Ref to it; outlives the object while any
// Ref does. Main-thread only, so the count is not atomic.
struct Life {
    Object* target = nullptr;
    uint32_t refs = 1;  // the object's own reference
};
inline void Retain(Life* life) {
    if (life) ++life->refs;
}
inline void Release(Life* life) {
    if (life && --life->refs == 0) delete life;
}
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return id_; }
    // True once destruction has been requested (it completes at the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    detail::Life* LifeRecord() const { return life_; }

    // Objects destroyed in the program so far: a holder of many Refs compares
    // it with the count it last saw and checks them only after one went.
    static uint64_t DestroyedCount();

protected:
    friend class ObjectStore;
    friend class SceneObject;
    bool destroyRequested_ = false;

private:
    detail::Life* life_;
    uint64_t id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->LifeRecord() : nullptr) { detail::Retain(life_); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}
    Ref(const Ref& o) : life_(o.life_) { detail::Retain(life_); }
    Ref(Ref&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
    Ref& operator=(Ref o) noexcept {
        std::swap(life_, o.life_);
        return *this;
    }
    ~Ref() { detail::Release(life_); }

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return life_ && life_->target ? static_cast<T*>(life_->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the Ref was set to something (alive or not).
    bool WasSet() const { return life_ != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    detail::Life* life_ = nullptr;
};

}  // namespace escape
