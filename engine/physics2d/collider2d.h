#pragma once
// 2D colliders on scene objects: boxes and circles, placed, rotated and scaled
// with their object's transform. A trigger collider reports contacts with the
// colliders it overlaps through the trigger lifecycle calls.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace escape {

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;  // of the shape's centre, in the object's local space

    // True when the world point lies inside the shape (edges included).
    virtual bool OverlapPoint(Vec2 world) const = 0;
    // The world rectangle around the shape.
    virtual Rect WorldBounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    bool OverlapPoint(Vec2 world) const override;
    Rect WorldBounds() const override;
    // The four world corners, counter-clockwise from the local bottom-left.
    void WorldCorners(Vec2 out[4]) const;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(Vec2 world) const override;
    Rect WorldBounds() const override;
    Vec2 WorldCenter() const;
    // The radius scaled by the larger of the object's x and y scales.
    float WorldRadius() const;
};

// True when the two shapes share at least one point.
bool CollidersOverlap(const Collider2D& a, const Collider2D& b);

}  // namespace escape
