/*
 * Cuts a quad into an even grid by bilinear interpolation of its corners. SplitQuad picks the
 * number of pieces per direction from the longer of each pair of opposite sides, then passes each
 * piece to the callback, row by row. Neighbouring pieces compute their shared edge from the same
 * fractions, so they meet without gaps.
 */
#pragma once
// Template part of quad_shape.h: splitting a quad into a grid of pieces.
#include <algorithm>
#include <cmath>

namespace escape {

namespace detail {

inline Vertex2D LerpVertex(const Vertex2D& a, const Vertex2D& b, float t) {
    Vertex2D v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = Color(a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                    a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t);
    return v;
}

// The point at (s, t) of the quad: s runs from corner 0 to corner 3, t from corner 0 to corner 1.
inline Vertex2D QuadPoint(std::span<const Vertex2D, 4> q, float s, float t) {
    return LerpVertex(LerpVertex(q[0], q[3], s), LerpVertex(q[1], q[2], s), t);
}

inline int Pieces(float length, float maxSide) {
    // A NaN length fails the comparison and gives one piece; a maxSide of 0 or less must not reach
    // the division.
    if (!(length > maxSide) || !(maxSide > 0)) return 1;
    // A length of 250 with maxSide 100 gives ceil(2.5) = 3. The cap keeps one quad to at most 64 x
    // 64 pieces.
    return std::min(64, static_cast<int>(std::ceil(length / maxSide)));
}

}  // namespace detail

template <class Out>
void SplitQuad(std::span<const Vertex2D, 4> q, float maxSide, Out&& out) {
    float sideS = std::max(Vec2::Distance(q[0].position, q[3].position), Vec2::Distance(q[1].position, q[2].position));
    float sideT = std::max(Vec2::Distance(q[0].position, q[1].position), Vec2::Distance(q[3].position, q[2].position));
    int ns = detail::Pieces(sideS, maxSide), nt = detail::Pieces(sideT, maxSide);
    for (int j = 0; j < nt; ++j) {
        float t0 = static_cast<float>(j) / static_cast<float>(nt), t1 = static_cast<float>(j + 1) / static_cast<float>(nt);
        for (int i = 0; i < ns; ++i) {
            float s0 = static_cast<float>(i) / static_cast<float>(ns);
            float s1 = static_cast<float>(i + 1) / static_cast<float>(ns);
            // Same order around the piece as corners 0, 1, 2, 3 of the whole quad.
            const Vertex2D piece[4] = {detail::QuadPoint(q, s0, t0), detail::QuadPoint(q, s0, t1),
                                       detail::QuadPoint(q, s1, t1), detail::QuadPoint(q, s1, t0)};
            // The span points at a local array, so the callback must copy what it wants to keep.
            out(std::span<const Vertex2D, 4>(piece));
        }
    }
}

}  // namespace escape
