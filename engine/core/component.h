#pragma once
// Base of everything attached to a scene object. The lifecycle calls, their
// order and what happens when objects change inside them are written down in
// docs/lifecycle.md.
#include <string>
#include <string_view>

#include "engine/core/core_fwd.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace escape {

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject* Owner() const { return owner_; }
    Transform* GetTransform() const;
    const std::string& Name() const;
    const std::string& Tag() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its scene object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Resumable routines run on this component; they stop when it is disabled
    // or destroyed. The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Components with a larger order get their per-frame and after-update
    // calls later in the frame (default 0; ties keep creation order).
    int ExecutionOrder() const { return executionOrder_; }
    void SetExecutionOrder(int order);

    // The registered class name, or an empty string for unregistered classes.
    const std::string& ClassName() const;

    // Lifecycle calls.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // 2D trigger contacts; `other` is the other object's collider.
    virtual void OnTriggerEnter2D(Component& other) { (void)other; }
    virtual void OnTriggerStay2D(Component& other) { (void)other; }
    virtual void OnTriggerExit2D(Component& other) { (void)other; }
    // Application events.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class ObjectStore;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;   // OnCreate has run
    bool started_ = false;   // OnStart has run
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    int executionOrder_ = 0;
    uint64_t sequence_ = 0;  // creation order
};

}  // namespace escape
