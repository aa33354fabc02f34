#pragma once
// The 2D physics of one run: the enabled colliders, point queries, and the
// trigger contacts worked out once per frame in FramePhase::Triggers.
//
// A contact exists between two overlapping colliders on different objects
// when at least one of them is a trigger. Enter is called on the frame a
// contact begins, stay on each later frame it lasts, exit on the frame it
// ends. When a collider is disabled or destroyed, the objects it touched get
// their exit at once. Each call goes to every enabled component of one object,
// with the other object's collider.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/weak_list.h"

namespace escape {

class Collider2D;

class Physics2D {
public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The physics of the current run.
    static Physics2D& Current();

    // Every enabled collider (active object) whose shape contains the point,
    // in the order the colliders were enabled. layerMask selects object layers.
    std::vector<Collider2D*> OverlapPointAll(Vec2 world, int layerMask = -1) const;
    // Like OverlapPointAll, into a list the caller reuses; returns the count.
    size_t OverlapPointNonAlloc(Vec2 world, std::vector<Collider2D*>& out, int layerMask = -1) const;
    Collider2D* OverlapPoint(Vec2 world, int layerMask = -1) const;

    // Works out this frame's trigger contacts and makes the calls.
    void UpdateContacts();

    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    size_t ColliderCount() const { return colliders_.size(); }

private:
    struct Contact {
        Ref<Collider2D> a, b;
        uint64_t ida, idb;
        bool operator<(const Contact& o) const { return std::pair(ida, idb) < std::pair(o.ida, o.idb); }
    };
    template <class Fn>
    void ForEachComponent(SceneObject* object, Fn fn);

    WeakList<Collider2D> colliders_;
    std::vector<Contact> contacts_;  // sorted by the pair of ids
    // Kept between frames, so a steady frame's contacts allocate nothing.
    std::vector<Collider2D*> live_;
    std::vector<Contact> now_, entered_, stayed_, exited_;
    std::vector<std::vector<Ref<Component>>> snapshots_;
    size_t snapshotDepth_ = 0;
    int hookId_ = -1;
};

// Registers the physics component classes for data (idempotent).
void RegisterPhysics2DTypes();

}  // namespace escape
