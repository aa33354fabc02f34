#include "engine/core/camera.h"

#include "engine/core/run.h"

namespace escape {

Camera* Camera::Main() {
    RunContext* run = RunContext::CurrentOrNull();
    if (!run) return nullptr;
    for (SceneObject* o : run->FindAllWithTag("MainCamera")) {
        if (auto* c = o->GetComponent<Camera>(); c && c->Enabled()) return c;
    }
    return nullptr;
}

float Camera::Aspect() const {
    const Screen& s = RunContext::Current().GetScreen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

float Camera::UnitsPerPixel() const {
    const Screen& s = RunContext::Current().GetScreen();
    return s.height > 0 ? orthographicSize * 2 / static_cast<float>(s.height) : 0.0f;
}

Rect Camera::WorldView() const {
    Vec3 p = GetTransform()->Position();
    float h = orthographicSize * 2;
    float w = h * Aspect();
    return Rect(p.x - w / 2, p.y - h / 2, w, h);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Screen& s = RunContext::Current().GetScreen();
    Vec3 p = GetTransform()->Position();
    float upp = UnitsPerPixel();
    return {p.x + (screen.x - static_cast<float>(s.width) / 2) * upp,
            p.y + (screen.y - static_cast<float>(s.height) / 2) * upp, p.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& s = RunContext::Current().GetScreen();
    Vec3 p = GetTransform()->Position();
    float upp = UnitsPerPixel();
    if (upp == 0) return {};
    return {(world.x - p.x) / upp + static_cast<float>(s.width) / 2,
            (world.y - p.y) / upp + static_cast<float>(s.height) / 2, world.z - p.z};
}

}  // namespace escape
