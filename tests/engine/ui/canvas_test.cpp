/*
 * Checks how canvas units become screen pixels and back, and how images and rect offsets behave.
 * The scaler cases call ComputeScaleFactor on a lone CanvasScaler; the other tests build a UiWorld
 * on a RunContext, place images on its canvas and read the result through the canvas or its
 * camera. At the default size of 1080 x 1920 one canvas unit is one pixel and the screen centre is
 * at x 540, which is what the expected numbers start from. Screen y grows upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/rect_offsets.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape {
namespace {

// w and h are the screen, refW and refH the reference resolution. A match of 0 follows the width
// and 1 the height: for 1080 x 2400 against 1080 x 1920 that gives 1 or 2400 / 1920 = 1.25.
struct ScaleCase {
    float w, h, refW, refH, match;
    float expected;
};

class ScalerCases : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalerCases, ScaleWithScreenSize) {
    const ScaleCase& c = GetParam();
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {c.refW, c.refH};
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.w, c.h, 160), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalerCases,
                         ::testing::Values(ScaleCase{1080, 1920, 1080, 1920, 0, 1},      // reference screen
                                           ScaleCase{540, 960, 1080, 1920, 0.5f, 0.5f},  // half size
                                           ScaleCase{1080, 2400, 1080, 1920, 0, 1},      // tall phone, match width
                                           ScaleCase{1080, 2400, 1080, 1920, 1, 1.25f},  // tall phone, match height
                                           // width x2, height x0.5: a 0.5 blend is neutral in log space
                                           ScaleCase{2160, 960, 1080, 1920, 0.5f, 1}));

TEST(CanvasScreenMapping, RectsMapToScreenPixelsThroughTheScale) {
    escape::RunContext run;
    testing::UiWorld world(run);
    run.GetScreen().SetSize(540, 960);  // half the reference: scale 0.5
    SceneObject* corner = world.AddImage("corner", {}, {200, 100});
    auto* rt = corner->GetRectTransform();
    rt->anchorMin = rt->anchorMax = {1, 1};  // top-right corner of the canvas
    rt->pivot = {1, 1};
    rt->anchoredPosition = {-20, -40};
    // Run after the screen size changed, so that the scale read below is the new one.
    world.canvas->Refresh();
    EXPECT_FLOAT_EQ(world.canvas->ScaleFactor(), 0.5f);
    // At scale 0.5 the offsets (-20, -40) become 10 and 20 pixels and the size 200 x 100 becomes
    // 100 x 50. The right edge is thus at 530, the left at 430 and the top at 940.
    Rect r = world.canvas->ScreenRect(*rt);
    EXPECT_NEAR(r.x, 540 - 10 - 100, 1e-3);
    EXPECT_NEAR(r.yMax(), 960 - 20, 1e-3);
    EXPECT_NEAR(r.width, 100, 1e-3);
    EXPECT_NEAR(r.height, 50, 1e-3);
    // The screen point maps back into the rect's own space.
    Vec2 local = world.canvas->ScreenToLocal(*rt, r.Center());
    // Local points are measured from the pivot in unscaled units. The pivot is the top-right
    // corner, so the centre lies half the size away, at (-100, -50).
    EXPECT_NEAR(local.x, -100, 1e-3);
    EXPECT_NEAR(local.y, -50, 1e-3);
}

TEST(CanvasScreenMapping, ChildPlacementFollowsParentWithoutARefresh) {
    escape::RunContext run;
    testing::UiWorld world(run);
    SceneObject* panel = world.AddImage("panel", {0, 0}, {400, 400});
    SceneObject* child = world.AddImage("child", {50, 0}, {10, 10}, panel);
    panel->GetRectTransform()->anchoredPosition = {100, 0};  // moved after the last refresh
    // The panel's 100 and the child's 50 add up to 150 right of the centre, although nothing was
    // refreshed after the panel moved.
    EXPECT_EQ(ScreenCenterOf(*child).value().x, 540 + 150);
    SceneObject* loose = run.CreateObject("loose", true);
    // An object under no canvas has no screen place, which comes back as an empty optional rather
    // than a zero point.
    EXPECT_FALSE(ScreenCenterOf(*loose).has_value());
}

TEST(CanvasScreenMapping, CanvasFollowsItsCameraInTheWorld) {
    escape::RunContext run;
    testing::UiWorld world(run);
    SceneObject* img = world.AddImage("img", {100, 0}, {10, 10});
    world.camera->GetTransform()->SetLocalPosition({30, 0, -10});
    // The frame moves the canvas to its camera; the position is read only after it.
    run.Step();
    // 100 canvas pixels right of the screen centre is 1 world unit right of the camera.
    Vec3 p = img->GetTransform()->Position();
    EXPECT_NEAR(p.x, 31, 1e-3);
    EXPECT_NEAR(world.camera->WorldToScreenPoint(p).x, 640, 1e-2);
}

TEST(ImageTest, NativeSizeAndGreyMode) {
    escape::RunContext run;
    testing::UiWorld world(run);
    SceneObject* o = world.AddImage("img", {}, {10, 10});
    auto* image = o->GetComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = Rect(0, 0, 64, 32);
    sprite->pixelsPerUnit = 100;
    auto other = std::make_shared<Sprite>();
    other->rect = Rect(0, 0, 8, 8);
    image->SetSprite(sprite);
    image->SetNativeSize();
    // The inner parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(o->GetRectTransform()->sizeDelta, (Vec2{64, 32}));
    image->SetOverrideSprite(other);
    // The override sprite wins over the image's own sprite when the native size is taken.
    image->SetNativeSize();
    EXPECT_EQ(o->GetRectTransform()->sizeDelta, (Vec2{8, 8}));
    auto material = image->GetOrCreateMaterial();
    EXPECT_FALSE(material->GreyMode());
    // The keyword is set on the material the image handed out, and the image must render with that
    // change both when it goes on and when it goes off.
    material->EnableKeyword(Material::kGreyModeKeyword);
    EXPECT_TRUE(image->MaterialForRendering()->GreyMode());
    material->DisableKeyword(Material::kGreyModeKeyword);
    EXPECT_FALSE(image->MaterialForRendering()->GreyMode());
}

}  // namespace
}  // namespace escape

namespace escape {
namespace {

struct OffsetCase {
    Vec2 pivot;
};

class RectOffsets : public ::testing::TestWithParam<OffsetCase> {};

// Setting one corner's offset moves that corner only, whatever the pivot.
TEST_P(RectOffsets, OneCornerMovesTheOtherStays) {
    escape::RunContext run;
    testing::UiWorld world(run);
    SceneObject* o = world.AddImage("o", {}, {10, 10});
    RectTransform* rt = o->GetRectTransform();
    // With the anchors at opposite corners the rect stretches with the canvas, and sizeDelta is
    // the difference in size: -40 makes it 1080 - 40 = 1040 wide.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = GetParam().pivot;
    rt->sizeDelta = {-40, -60};
    rt->anchoredPosition = {5, 7};
    // Read rather than written as a constant, because anchoredPosition places the pivot and the
    // corners therefore start elsewhere for each pivot.
    Vec2 keptMax = OffsetMax(*rt);
    SetOffsetMin(*rt, {30, 12});
    EXPECT_NEAR(OffsetMin(*rt).x, 30, 1e-4);
    EXPECT_NEAR(OffsetMin(*rt).y, 12, 1e-4);
    EXPECT_NEAR(OffsetMax(*rt).x, keptMax.x, 1e-4);
    EXPECT_NEAR(OffsetMax(*rt).y, keptMax.y, 1e-4);
    SetOffsetMax(*rt, {-8, -9});
    EXPECT_NEAR(OffsetMin(*rt).x, 30, 1e-4);
    EXPECT_NEAR(OffsetMax(*rt).y, -9, 1e-4);
    // On a 1080 x 1920 canvas the rect now spans x 30 to 1072.
    Rect r = world.canvas->ScreenRect(*rt);
    EXPECT_NEAR(r.x, 30, 1e-3);
    EXPECT_NEAR(r.xMax(), 1072, 1e-3);
}

// Besides the middle, a corner pivot and an uneven one, so that a mistake in the pivot's share on
// either axis shows.
INSTANTIATE_TEST_SUITE_P(Pivots, RectOffsets,
                         ::testing::Values(OffsetCase{{0.5f, 0.5f}}, OffsetCase{{0, 1}}, OffsetCase{{1, 0.25f}}));

}  // namespace
}  // namespace escape
