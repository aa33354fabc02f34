#pragma once
// Darkens what its camera shows outside a clear area around a centre:
// after the camera has drawn, pixels farther than the radius
//   radius = kVignetteFullIntensity - intensity   (in image heights)
// from `center` are covered with `color`, over a soft edge `smoothness`
// image heights wide. Intensity 0 (or less) leaves the picture untouched
// on any screen, 1.5 covers it all. When rounded the clear area is a circle;
// otherwise distances count in image widths across and heights up, so it
// stretches with the picture. Put it on a camera's scene object.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace escape {

constexpr float kVignetteFullIntensity = 1.5f;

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
