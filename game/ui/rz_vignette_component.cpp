/*
 * OnStart finds or adds the pass, and the enable callbacks then switch it along with this
 * component. OnLateUpdate passes the current screen size to OnRenderImage, which writes the same
 * settings to the material and to the pass.
 */
#include "game/ui/rz_vignette_component.h"

#include "engine/core/run.h"
#include "engine/render/camera_vignette.h"

namespace escape {

void RZVignetteComponent::OnStart() {
    m_Camera = Ref<Camera>(GetComponent<Camera>());
    m_Material = std::make_shared<RZImageEffectMaterial>(kShaderName);
    CameraVignette* pass = GetComponent<CameraVignette>();
    if (!pass && Owner()) pass = Owner()->AddComponent<CameraVignette>();
    pass_ = Ref<CameraVignette>(pass);
    if (pass) pass->SetEnabled(Enabled());
}

// Until OnStart has run, pass_ is empty and this does nothing; OnStart copies the enabled state
// itself.
void RZVignetteComponent::OnEnable() {
    if (CameraVignette* pass = pass_.Get()) pass->SetEnabled(true);
}

void RZVignetteComponent::OnDisable() {
    if (CameraVignette* pass = pass_.Get()) pass->SetEnabled(false);
}

void RZVignetteComponent::OnLateUpdate() {
    const Screen& screen = RunContext::Current().GetScreen();
    OnRenderImage(screen.width, screen.height);
}

void RZVignetteComponent::OnRenderImage(int width, int height) {
    Camera* camera = m_Camera.Get();
    if (!camera || !m_Material || width <= 0 || height <= 0) return;
    Vec3 screenPoint = camera->WorldToScreenPoint(Vec3(m_CenterPos, 0));
    // Pixels become fractions of the image: x 270 on a width of 1080 gives 0.25. A point off the
    // screen falls outside 0 to 1.
    m_uvPos = {screenPoint.x / static_cast<float>(width), screenPoint.y / static_cast<float>(height)};
    m_Material->SetColor(kVignetteColor, m_Color);
    m_Material->SetVector(kVignetteCenter, {m_uvPos.x, m_uvPos.y, 0, 0});
    m_Material->SetVector(kVignetteSettings, {m_Intensity, m_Smooth, 0, 0});
    if (CameraVignette* pass = pass_.Get()) {
        pass->color = m_Color;
        pass->center = m_uvPos;
        pass->intensity = m_Intensity;
        pass->smoothness = m_Smooth;
    }
}

}  // namespace escape
