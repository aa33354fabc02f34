/*
 * Checks the vignette from its settings to the camera pass that uses them. The intensity limits
 * are tested on a bare component, with no run behind it. The other test attaches the component to
 * the main camera, moves the centre in world space and steps a frame each time. It then compares
 * the screen position, the material's vectors and the CameraVignette on the same object, which
 * must agree.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/render/camera_vignette.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_vignette_component.h"
#include "widget_fixture.h"

using namespace escape;
using widgettest::WidgetFixture;

struct IntensityCase {
    float given, stored;
};

class VignetteIntensity : public ::testing::TestWithParam<IntensityCase> {};

TEST_P(VignetteIntensity, IsClamped) {
    RZVignetteComponent v;
    v.SetIntensity(GetParam().given);
    EXPECT_FLOAT_EQ(v.Intensity(), GetParam().stored);
}

// The range runs from -0.01 to 1.5 with both ends allowed: 2 is stored as 1.5 and -1 as -0.01,
// while the limits themselves pass unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, VignetteIntensity,
                         ::testing::Values(IntensityCase{2, 1.5f}, IntensityCase{-1, -0.01f}, IntensityCase{0.7f, 0.7f},
                                           IntensityCase{1.5f, 1.5f}, IntensityCase{-0.01f, -0.01f}));

class VignetteTest : public WidgetFixture {};

// Since the view is two half heights tall, the vertical result is 0.5 + offset / 2: an offset of
// -0.5 gives 0.25.
struct CentreCase {
    Vec2 worldOffset;  // from the camera's position, in units of its half height
    Vec2 uv;
};

TEST_F(VignetteTest, CentreFollowsTheWorldPointAndReachesTheVignettePass) {
    Boot(1080, 1920);
    Camera* camera = RZDirector::SP()->MainCamera();
    ASSERT_NE(camera, nullptr);
    auto* v = camera->Owner()->AddComponent<RZVignetteComponent>();
    v->m_Color = Color(0.2f, 0, 0, 1);
    v->m_Smooth = 0.3f;
    v->SetIntensity(0.7f);
    // The fixture's scene places its camera at (3, 4), so the offsets are added to the camera's
    // position and not to the origin.
    const Vec3 eye = camera->GetTransform()->Position();
    const float half = camera->orthographicSize;
    const CentreCase cases[] = {
        {{0, 0}, {0.5f, 0.5f}},   // the world point seen in the middle of the screen
        {{0, 1}, {0.5f, 1.0f}},   // the top edge
        {{0, -0.5f}, {0.5f, 0.25f}},
    };
    for (const CentreCase& c : cases) {
        v->SetCenterPos({eye.x + c.worldOffset.x * half, eye.y + c.worldOffset.y * half});
        // The centre is turned into a screen position during the frame, so the values below are
        // read only after a step.
        Run().Step();
        EXPECT_NEAR(v->m_uvPos.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(v->m_uvPos.y, c.uv.y, 1e-4f);
        auto centre = v->m_Material->GetVector(RZVignetteComponent::kVignetteCenter);
        EXPECT_NEAR(centre[0], c.uv.x, 1e-4f);
        EXPECT_NEAR(centre[1], c.uv.y, 1e-4f);
    }
    EXPECT_EQ(v->m_Material->ShaderName(), "Hidden/RZVignetteShader");
    auto settings = v->m_Material->GetVector(RZVignetteComponent::kVignetteSettings);
    EXPECT_FLOAT_EQ(settings[0], 0.7f);
    EXPECT_FLOAT_EQ(settings[1], 0.3f);
    EXPECT_FLOAT_EQ(v->m_Material->GetVector(RZVignetteComponent::kVignetteColor)[0], 0.2f);
    // The test adds no CameraVignette itself; it has to be on the camera's object by now and carry
    // the same values as the material.
    auto* pass = camera->Owner()->GetComponent<CameraVignette>();
    ASSERT_NE(pass, nullptr);
    EXPECT_FLOAT_EQ(pass->intensity, 0.7f);
    EXPECT_FLOAT_EQ(pass->smoothness, 0.3f);
    // m_uvPos still holds the result of the last case in the loop.
    EXPECT_EQ(pass->center, v->m_uvPos);
    // The pass is a separate component, so it must be switched off along with this one, and at
    // once: no frame runs in between.
    v->SetEnabled(false);
    EXPECT_FALSE(pass->Enabled());
}
