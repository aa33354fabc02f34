#pragma once
// Position, rotation about z and scale, relative to a parent; and the
// hierarchy of scene objects (children in sibling order).
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace escape {

class Transform : public Component {
public:
    Transform() = default;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    // Rotation about the z axis in degrees (the only rotation in a 2D world).
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return parent_; }
    // Re-parents this transform; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    // A descendant by a path of names ("a/b/c"), or nullptr.
    Transform* Find(std::string_view path) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* Root();

    virtual bool IsRect() const { return false; }

private:
    friend class SceneObject;
    friend class ObjectStore;
    void DetachFromParent();
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// A transform for UI: a rectangle placed by anchors (fractions of the parent
// rectangle), a pivot, an anchored position and a size delta.
class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    bool IsRect() const override { return true; }

    // The rectangle in local space (relative to the pivot).
    Rect LocalRect() const;
    Vec2 Size() const;
    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    // Sets the local position from the anchors and anchored position; called
    // whenever the layout changes.
    void ApplyLayout();
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vec3 out[4]) const;
    // A root rectangle's size when it has no rect parent (the canvas sets it).
    void SetRootSize(Vec2 size) { rootSize_ = size; hasRootSize_ = true; }

private:
    Vec2 ParentSize() const;
    Vec2 rootSize_;
    bool hasRootSize_ = false;
};

}  // namespace escape
