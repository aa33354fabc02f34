/*
 * Converts between screen pixels and world units for an orthographic view. The results derive from
 * the current run's screen size, the camera's viewport and its transform, and nothing is cached,
 * so changes show at the next call. One scale, taken from the viewport height, serves both axes.
 */
#include "engine/core/camera.h"

#include "engine/core/run.h"

namespace escape {

Camera* Camera::Main() {
    RunContext* run = RunContext::CurrentOrNull();
    if (!run) return nullptr;
    // Disabled cameras are passed over, so a later tagged object can supply the main camera.
    for (SceneObject* o : run->Objects().FindAllWithTag("MainCamera")) {
        if (auto* c = o->GetComponent<Camera>(); c && c->Enabled()) return c;
    }
    return nullptr;
}

Rect Camera::PixelRect() const {
    const Screen& s = RunContext::Current().GetScreen();
    auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

float Camera::Aspect() const {
    Rect p = PixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float Camera::UnitsPerPixel() const {
    Rect p = PixelRect();
    // The full visible height is twice orthographicSize: size 5 on a viewport 1000 pixels high
    // gives 0.01.
    return p.height > 0 ? orthographicSize * 2 / p.height : 0.0f;
}

Rect Camera::WorldView() const {
    Vec3 p = GetTransform()->Position();
    float h = orthographicSize * 2;
    float w = h * Aspect();
    return Rect(p.x - w / 2, p.y - h / 2, w, h);
}

// At 0.01 units per pixel, a point 100 pixels right of the viewport's centre lies 1 unit right of
// the camera.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect view = PixelRect();
    Vec3 p = GetTransform()->Position();
    float upp = view.height > 0 ? orthographicSize * 2 / view.height : 0.0f;
    Vec2 centre = view.Center();
    return {p.x + (screen.x - centre.x) * upp, p.y + (screen.y - centre.y) * upp, p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Rect view = PixelRect();
    Vec3 p = GetTransform()->Position();
    float upp = view.height > 0 ? orthographicSize * 2 / view.height : 0.0f;
    // A viewport without height or a zero orthographicSize would divide by zero below.
    if (upp == 0) return {};
    Vec2 centre = view.Center();
    return {(world.x - p.x) / upp + centre.x, (world.y - p.y) / upp + centre.y, world.z - p.z};
}

}  // namespace escape
