#pragma once
// Darkens what its camera shows around a centre: after the camera has drawn,
// every pixel is mixed towards `color` by
//   d = (uv - center) * intensity, d.x scaled by the aspect when rounded,
//   keep = (1 - |d|^2) ^ smoothness   (clamped to 0..1),
// so an area of radius 1/intensity (in image heights when rounded) stays
// clear and the edge is as soft as `smoothness` says. Put it on a camera's
// scene object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace escape {

class CameraVignette : public Component {
public:
    Color color = Color::Black();
    float intensity = 1;
    float smoothness = 0.01f;
    Vec2 center{0.5f, 0.5f};  // normalised image coordinates, from the bottom-left
    bool rounded = true;

    // The settings as the device draws them, over `area` (output pixels).
    VignetteDraw ToDraw(Rect area) const;
};

// How much of the picture is kept at a normalised image point (0: all the
// vignette's colour, 1: untouched), for an image of the given aspect (width / height).
float VignetteKeepAt(const VignetteDraw& vignette, Vec2 uv, float aspect);

}  // namespace escape
