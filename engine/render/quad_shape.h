#pragma once
// Most of what a frame draws is a textured rectangle: a sprite, an image, a
// slice or a tile. A drawing backend copies such a rectangle (scaled,
// rotated, flipped) far more cheaply and more exactly than it rasterises two
// triangles, so quads are recognised here as rectangles when they are ones.
#include <optional>
#include <span>

#include "engine/render/render_device.h"

namespace escape {

// A textured rectangle of output pixels: the destination box before
// rotation, turned by `angle` degrees clockwise about its centre, showing the
// texture's rectangle [u0, u1] x [v0, v1] (0..1 from the top-left), flipped
// first where asked.
struct QuadRect {
    Rect box;  // x, y: top-left corner before rotation
    float angle = 0;
    bool flipX = false, flipY = false;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color color = Color::White();
};

// The rectangle the four corners of a quad make (given in order around it),
// when they make one with texture coordinates along its sides and one colour;
// otherwise nothing (the quad needs triangles).
std::optional<QuadRect> QuadAsRect(std::span<const Vertex2D, 4> corners);

// Splits a quad (corners in order around it) into a grid of smaller quads,
// none wider or taller than `maxSide` output pixels, interpolating positions,
// texture coordinates and colours; the pieces go to `out`, four corners each.
template <class Out>
void SplitQuad(std::span<const Vertex2D, 4> q, float maxSide, Out&& out);

}  // namespace escape

#include "engine/render/quad_shape_split.h"
