#include "engine/render/camera_vignette.h"

#include <algorithm>
#include <cmath>

namespace escape {

VignetteDraw CameraVignette::ToDraw(Rect area) const {
    VignetteDraw v;
    v.color = color;
    v.intensity = intensity;
    v.smoothness = smoothness;
    v.center = center;
    v.rounded = rounded;
    v.area = area;
    return v;
}

float VignetteKeepAt(const VignetteDraw& v, Vec2 uv, float aspect) {
    if (v.intensity <= 0) return 1;
    float dx = uv.x - v.center.x, dy = uv.y - v.center.y;
    if (v.rounded) dx *= aspect;  // widths to heights: a circle on screen
    float distance = std::sqrt(dx * dx + dy * dy);
    float radius = kVignetteFullIntensity - v.intensity;
    float soft = std::max(v.smoothness, 1e-4f);
    // Smoothstep from fully kept inside the edge to fully covered outside it.
    float t = Clamp01((distance - (radius - soft / 2)) / soft);
    return 1 - t * t * (3 - 2 * t);
}

}  // namespace escape
