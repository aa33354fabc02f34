/*
 * Works out the world shapes of box and circle colliders and tests them against points and against
 * each other. A box becomes four world corners, a circle a world centre and a radius; both are
 * worked out from the transform on each call, so a moved object needs no notice. Physics2D calls
 * OverlapPoint for its point queries and CollidersOverlap for trigger pairs. Enabling a collider
 * adds it to the current run's Physics2D, and disabling takes it out. Shapes that only touch count
 * as overlapping.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run.h"
#include "engine/core/transform.h"
#include "engine/physics2d/physics2d.h"

namespace escape {

void Collider2D::OnEnable() { Physics2D::Current().Register(this); }
void Collider2D::OnDisable() {
    // At the end of a run the physics may already be gone; never create it then.
    if (RunContext* run = RunContext::CurrentOrNull()) {
        if (auto* physics = run->FindService<Physics2D>()) physics->Unregister(this);
    }
}

namespace {

// Reads pts[0] first, so n must be at least 1.
Rect BoundsOf(const Vec2* pts, int n) {
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, pts[i].x);
        y0 = std::min(y0, pts[i].y);
        x1 = std::max(x1, pts[i].x);
        y1 = std::max(y1, pts[i].y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Separating axis test between two convex quads.
bool QuadsOverlap(const Vec2 a[4], const Vec2 b[4]) {
    const Vec2* shapes[2] = {a, b};
    for (const Vec2* s : shapes) {
        for (int i = 0; i < 4; ++i) {
            Vec2 edge = s[(i + 1) % 4] - s[i];
            // The edge turned by a quarter. It is not normalised: both quads are projected on the
            // same axis, so its length does not change which one comes first.
            Vec2 axis{-edge.y, edge.x};
            // A zero-length edge (a box of zero width) gives an axis on which everything projects
            // to 0, so it can separate nothing.
            if (axis.x == 0 && axis.y == 0) continue;
            float amin = Dot(a[0], axis), amax = amin, bmin = Dot(b[0], axis), bmax = bmin;
            for (int k = 1; k < 4; ++k) {
                amin = std::min(amin, Dot(a[k], axis));
                amax = std::max(amax, Dot(a[k], axis));
                bmin = std::min(bmin, Dot(b[k], axis));
                bmax = std::max(bmax, Dot(b[k], axis));
            }
            // Strict, so touching quads go on: with a on 0..2 and b on 2..5, 2 < 2 is false.
            if (amax < bmin || bmax < amin) return false;
        }
    }
    return true;
}

Vec2 ClosestPointOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = Dot(ab, ab);
    // Clamped to stay on the segment: for a (0,0), b (10,0), p (13,4), t is 130 / 100, held to 1,
    // which gives b. A zero-length segment gives a and avoids a division by zero.
    float t = len2 > 0 ? Clamp(Dot(p - a, ab) / len2, 0, 1) : 0;
    return a + ab * t;
}

bool QuadPointInside(const Vec2 q[4], Vec2 p) {
    // Inside a convex quad when on the same side of every edge.
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 e = q[(i + 1) % 4] - q[i];
        // Zero on the edge's line sets neither flag, so border points count as inside. Either
        // winding works, as a mirrored box needs.
        float cross = e.x * (p.y - q[i].y) - e.y * (p.x - q[i].x);
        if (cross > 0) anyPos = true;
        if (cross < 0) anyNeg = true;
    }
    return !(anyPos && anyNeg);
}

bool QuadCircleOverlap(const Vec2 q[4], Vec2 c, float r) {
    // Needed first: a small circle deep inside a big box is farther than r from every edge.
    if (QuadPointInside(q, c)) return true;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = ClosestPointOnSegment(c, q[i], q[(i + 1) % 4]);
        if (Vec2::Distance(p, c) <= r) return true;
    }
    return false;
}

}  // namespace

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec2 q[4];
    WorldCorners(q);
    return QuadPointInside(q, world);
}

void BoxCollider2D::WorldCorners(Vec2 out[4]) const {
    const Transform* t = GetTransform();
    Vec2 h = size * 0.5f;
    Vec2 local[4] = {{offset.x - h.x, offset.y - h.y},
                     {offset.x + h.x, offset.y - h.y},
                     {offset.x + h.x, offset.y + h.y},
                     {offset.x - h.x, offset.y + h.y}};
    for (int i = 0; i < 4; ++i) out[i] = t->TransformPoint(Vec3(local[i])).xy();
}

Rect BoxCollider2D::WorldBounds() const {
    Vec2 q[4];
    WorldCorners(q);
    return BoundsOf(q, 4);
}

Vec2 CircleCollider2D::WorldCenter() const { return GetTransform()->TransformPoint(Vec3(offset)).xy(); }

float CircleCollider2D::WorldRadius() const {
    Vec3 s = GetTransform()->LossyScale();
    // Absolute values, so a mirrored object keeps a positive radius: 0.5 at scale (-2, 1) gives 1.
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    return Vec2::Distance(world, WorldCenter()) <= WorldRadius();
}

Rect CircleCollider2D::WorldBounds() const {
    Vec2 c = WorldCenter();
    float r = WorldRadius();
    return Rect(c.x - r, c.y - r, 2 * r, 2 * r);
}

bool CollidersOverlap(const Collider2D& a, const Collider2D& b) {
    auto* ba = dynamic_cast<const BoxCollider2D*>(&a);
    auto* bb = dynamic_cast<const BoxCollider2D*>(&b);
    auto* ca = dynamic_cast<const CircleCollider2D*>(&a);
    auto* cb = dynamic_cast<const CircleCollider2D*>(&b);
    if (ba && bb) {
        Vec2 qa[4], qb[4];
        ba->WorldCorners(qa);
        bb->WorldCorners(qb);
        return QuadsOverlap(qa, qb);
    }
    if (ca && cb) return Vec2::Distance(ca->WorldCenter(), cb->WorldCenter()) <= ca->WorldRadius() + cb->WorldRadius();
    const BoxCollider2D* box = ba ? ba : bb;
    const CircleCollider2D* circle = ca ? ca : cb;
    // Equal kinds have returned above; what passes here is one box and one circle.
    if (!box || !circle) return false;
    Vec2 q[4];
    box->WorldCorners(q);
    return QuadCircleOverlap(q, circle->WorldCenter(), circle->WorldRadius());
}

}  // namespace escape
