#pragma once
// Darkens the picture of its camera around a world point. Each frame, before
// drawing, it works out the point's place in the image and hands colour,
// centre, intensity and smoothness to the engine's vignette pass on the same
// camera object (added when missing).
#include <memory>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/ui/rz_image_effect_material.h"

namespace escape {

class CameraVignette;

class RZVignetteComponent : public Component {
public:
    static constexpr const char* kShaderName = "Hidden/RZVignetteShader";
    static constexpr const char* kVignetteColor = "_Vignette_Color";
    static constexpr const char* kVignetteCenter = "_Vignette_Center";
    static constexpr const char* kVignetteSettings = "_Vignette_Settings";
    static constexpr float kMinIntensity = -0.01f;
    static constexpr float kMaxIntensity = 1.5f;

    Ref<Camera> m_Camera;
    std::shared_ptr<RZImageEffectMaterial> m_Material;
    Color m_Color = Color(0, 0, 0, 1);
    Vec2 m_CenterPos;
    float m_Intensity = 1;
    float m_Smooth = 0.01f;
    Vec2 m_uvPos;

    Vec2 CenterPos() const { return m_CenterPos; }
    void SetCenterPos(Vec2 p) { m_CenterPos = p; }
    float Intensity() const { return m_Intensity; }
    // Clamped to -0.01 .. 1.5.
    void SetIntensity(float value) { m_Intensity = Clamp(value, kMinIntensity, kMaxIntensity); }

    // The effect step for an image of width x height pixels.
    void OnRenderImage(int width, int height);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Ref<CameraVignette> pass_;
};

// Bloom settings only: no image step is run for them.
class RZBloomComponent : public Component {
public:
    static constexpr const char* kThreshold = "_Threshold";
    static constexpr const char* kCurve = "_Curve";
    static constexpr const char* kPrefilterOffs = "_PrefilterOffs";
    static constexpr const char* kSampleScale = "_SampleScale";
    static constexpr const char* kBaseTex = "_BaseTex";
    static constexpr const char* kBloomTex = "_BloomTex";
    static constexpr const char* kBloomSettings = "_Bloom_Settings";

    float intensity = 0;
    float threshold = 0;
};

}  // namespace escape
