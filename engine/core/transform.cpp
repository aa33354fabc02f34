/*
 * Converts between local and world space by walking the parent chain, edits the hierarchy, and
 * lays out UI rectangles. No world value is cached: each query recomputes from the local ones, so
 * moving a parent moves its descendants at once. A link is held twice, in parent_ and in the
 * parent's children_, and both sides must change together. A rectangle's size follows from its
 * parent's, and ApplyLayout turns anchors into local positions down the tree.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace escape {

namespace {
// Local to parent: scale, then rotate about z, then translate.
Vec3 ApplyLocal(Vec3 p, Vec3 position, float rotationDeg, Vec3 scale) {
    // With scale 2, rotation 90 and position (10, 0), the point (1, 0) becomes (2, 0), then (0,
    // 2), then (10, 2).
    float sx = p.x * scale.x, sy = p.y * scale.y;
    float r = rotationDeg * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {position.x + sx * c - sy * s, position.y + sx * s + sy * c, position.z + p.z * scale.z};
}
// Undoes ApplyLocal in reverse order: translation, rotation, scale. An axis of zero scale cannot
// be inverted, so it gives 0 rather than infinity or NaN.
Vec3 InverseLocal(Vec3 p, Vec3 position, float rotationDeg, Vec3 scale) {
    float dx = p.x - position.x, dy = p.y - position.y;
    float r = -rotationDeg * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    float rx = dx * c - dy * s, ry = dx * s + dy * c;
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(rx, scale.x), div(ry, scale.y), div(p.z - position.z, scale.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = ApplyLocal(local, localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// The outermost parent is undone first, the mirror of TransformPoint, which applies this transform
// first.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return InverseLocal(p, localPosition_, localRotation_, localScale_);
}

Vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Angles are summed without wrapping: a parent at 270 and a child at 180 give 450.
float Transform::Rotation() const { return localRotation_ + (parent_ ? parent_->Rotation() : 0.0f); }

void Transform::SetRotation(float worldDegrees) {
    localRotation_ = worldDegrees - (parent_ ? parent_->Rotation() : 0.0f);
}

// Scales multiply axis by axis and rotation is ignored, so for a rotated child of an unevenly
// scaled parent the result is an approximation.
Vec3 Transform::LossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent found below this transform would close a loop, and the walks up parent_ would not
    // end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Placement and activity are read before the detach, since both are wanted as they stood under
    // the old parent.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    bool wasActive = Owner() && Owner()->ActiveInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The new parent's scale is divided out: world scale 6 under a parent of scale 3 gives
        // local scale 2.
        Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    if (Owner()) Owner()->OnParentChanged(wasActive);
}

// Each part of the path takes the first match in sibling order and does not backtrack: with two
// children named "a", the path "a/b" looks only under the first. An empty path gives this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->Owner() && !child->Owner()->IsDestroyRequested() && child->Owner()->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

size_t Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<size_t>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal, so the index counts among the other siblings: moving A to 1 in
    // [A, B, C] gives [B, A, C].
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

// The largest size_t is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// --- RectTransform ---

Vec2 RectTransform::ParentSize() const {
    if (auto* p = Parent(); p && p->IsRect()) return static_cast<RectTransform*>(p)->Size();
    return hasRootSize_ ? rootSize_ : Vec2{};
}

// The anchors take a share of the parent and sizeDelta is added: a parent width of 1000, anchors
// 0.25 to 0.75 and a delta of 20 give 520. With equal anchors sizeDelta is the whole size.
Vec2 RectTransform::Size() const {
    if (!Parent() || !Parent()->IsRect()) {
        if (hasRootSize_) return rootSize_;
        return sizeDelta;
    }
    Vec2 ps = ParentSize();
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
}

// Solves Size for sizeDelta: a width of 300 in a parent of 1000 with anchors 0 to 0.5 needs a
// delta of -200. Positions do not follow until ApplyLayout runs.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Vec2 ps = ParentSize();
    if (horizontal) {
        sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
    }
}

void RectTransform::ApplyLayout() {
    auto* p = Parent();
    if (p && p->IsRect()) {
        auto* pr = static_cast<RectTransform*>(p);
        Rect parentRect = pr->LocalRect();
        Vec2 s = Size();
        // The anchor reference point: the anchors' rectangle at the pivot fraction.
        float ax = parentRect.x + parentRect.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
        float ay = parentRect.y + parentRect.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
        (void)s;
        // Layout decides x and y only; z is kept.
        Vec3 lp = LocalPosition();
        SetLocalPosition({ax + anchoredPosition.x, ay + anchoredPosition.y, lp.z});
    }
    // A child that is not a rectangle ends the descent, so rectangles below it are not laid out
    // from here.
    for (Transform* child : Children()) {
        if (child->IsRect()) static_cast<RectTransform*>(child)->ApplyLayout();
    }
}

void RectTransform::WorldCorners(Vec3 out[4]) const {
    Rect r = LocalRect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.yMax(), 0});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = TransformPoint({r.xMax(), r.y, 0});
}

}  // namespace escape
