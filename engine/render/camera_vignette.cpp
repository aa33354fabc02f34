#include "engine/render/camera_vignette.h"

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
    float dx = (uv.x - v.center.x) * v.intensity;
    float dy = (uv.y - v.center.y) * v.intensity;
    if (v.rounded) dx *= aspect;
    float inside = Clamp01(1 - (dx * dx + dy * dy));
    if (inside <= 0) return 0;
    float power = v.smoothness > 0 ? v.smoothness : 0;
    return Clamp01(std::pow(inside, power));
}

}  // namespace escape
