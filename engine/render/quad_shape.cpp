#include "engine/render/quad_shape.h"

#include <cmath>
#include <numbers>

namespace escape {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

std::optional<QuadRect> QuadAsRect(std::span<const Vertex2D, 4> q) {
    for (const Vertex2D& v : q) {
        if (!Finite(v.position) || !Finite(v.uv)) return std::nullopt;
        if (!(v.color == q[0].color)) return std::nullopt;
    }
    const Vec2 p0 = q[0].position, a = q[1].position - p0, b = q[3].position - p0;
    float la = a.Length(), lb = b.Length();
    if (la < 1e-3f || lb < 1e-3f) return std::nullopt;
    // A rectangle: opposite corners share their midpoint, and the sides meet square.
    float tolerance = 0.01f + 1e-4f * (la + lb);
    if ((p0 + q[2].position - q[1].position - q[3].position).Length() > tolerance) return std::nullopt;
    if (std::fabs(Dot(a, b)) > 1e-3f * la * lb) return std::nullopt;

    // Texture coordinates that change along the sides only: u along one, v along the other.
    const Vec2 t0 = q[0].uv, ta = q[1].uv - t0, tb = q[3].uv - t0;
    constexpr float kUvEps = 1e-6f;
    if ((t0 + q[2].uv - q[1].uv - q[3].uv).Length() > 1e-5f) return std::nullopt;
    Vec2 edgeU, edgeV;
    float du = 0, dv = 0;
    if (std::fabs(ta.y) <= kUvEps && std::fabs(tb.x) <= kUvEps && std::fabs(ta.x) > kUvEps &&
        std::fabs(tb.y) > kUvEps) {
        edgeU = a, du = ta.x, edgeV = b, dv = tb.y;
    } else if (std::fabs(ta.x) <= kUvEps && std::fabs(tb.y) <= kUvEps && std::fabs(ta.y) > kUvEps &&
               std::fabs(tb.x) > kUvEps) {
        edgeU = b, du = tb.x, edgeV = a, dv = ta.y;
    } else {
        return std::nullopt;
    }

    QuadRect r;
    r.color = q[0].color;
    r.u0 = std::fmin(t0.x, t0.x + du), r.u1 = std::fmax(t0.x, t0.x + du);
    r.v0 = std::fmin(t0.y, t0.y + dv), r.v1 = std::fmax(t0.y, t0.y + dv);
    // Where growing u and growing v point on the output.
    Vec2 alongU = edgeU / du, alongV = edgeV / dv;
    float radians = std::atan2(alongU.y, alongU.x);
    float degrees = radians * 180.0f / std::numbers::pi_v<float>;
    // Unflipped, growing v points a quarter turn clockwise from growing u (y grows downwards).
    r.flipY = Dot(alongV, Vec2(-std::sin(radians), std::cos(radians))) < 0;
    if (std::fabs(std::fabs(degrees) - 180.0f) < 1e-3f) {
        // Half a turn is both flips: mirrored pictures keep the unrotated copy.
        degrees = 0;
        r.flipX = true;
        r.flipY = !r.flipY;
    } else if (std::fabs(degrees) < 1e-3f) {
        degrees = 0;
    }
    r.angle = degrees;
    Vec2 centre = (q[0].position + q[1].position + q[2].position + q[3].position) * 0.25f;
    float w = edgeU.Length(), h = edgeV.Length();
    r.box = Rect(centre.x - w / 2, centre.y - h / 2, w, h);
    return r;
}

}  // namespace escape
