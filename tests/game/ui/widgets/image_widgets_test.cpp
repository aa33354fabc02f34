/*
 * Exercises the components that change how a UI object is drawn or laid out: the grey look of an
 * image, mirrored vertices, offsets for the safe area and the settings of a canvas scaler. Each
 * test calls Boot() first, because Run() and NewUiObject() use the run that Boot() creates. The
 * components are then added to a new object and read back, after one Step() where the result is
 * worked out by the frame. Expected sizes rest on the screen given to Boot() and on the 640 x 1136
 * reference resolution in the fixture's configuration.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/camera.h"
#include "engine/core/scene_file.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_canvas_match.h"
#include "game/ui/rz_image_gray.h"
#include "game/ui/rz_layout_safe_area.h"
#include "game/ui/rz_ui_flippable.h"
#include "widget_fixture.h"

using namespace escape;
using widgettest::WidgetFixture;

class ImageGrayTest : public WidgetFixture {};

// Adding RZImageGray to an object that already has an Image gives both the same material. From
// then on the grey state is a keyword on that shared material, so the test reads it through the
// image, the way drawing does.
TEST_F(ImageGrayTest, GreyKeywordFollowsIsGray) {
    Boot();
    SceneObject* o = NewUiObject("Answer");
    auto* image = o->AddComponent<Image>();
    auto* gray = o->AddComponent<RZImageGray>();
    ASSERT_NE(gray->m_Material, nullptr);
    EXPECT_EQ(image->material, gray->m_Material);
    EXPECT_EQ(gray->m_Material->ShaderName(), "RezoUI/Default");
    // Read from MaterialForRendering() and not from the component, so a flag that never reached
    // the drawn material would fail here.
    EXPECT_FALSE(image->MaterialForRendering()->GreyMode());
    gray->SetIsGray(true);
    EXPECT_TRUE(image->MaterialForRendering()->GreyMode());
    gray->SetIsGray(false);
    EXPECT_FALSE(image->MaterialForRendering()->GreyMode());
}

// The material of an image can be replaced while the image is grey. The component must then move
// over to the new one: m_Material ends up as the replacement, not as the material it made first.
TEST_F(ImageGrayTest, RebuiltMaterialGetsTheGreyState) {
    Boot();
    SceneObject* o = NewUiObject("Answer");
    auto* image = o->AddComponent<Image>();
    auto* gray = o->AddComponent<RZImageGray>();
    gray->SetIsGray(true);
    image->material = Material::Create("RezoUI/Default");  // a fresh material without the keyword
    // No frame runs between the swap and the checks, so this call is the step by which the new
    // material has to have the keyword.
    auto drawn = image->MaterialForRendering();
    EXPECT_EQ(drawn, image->material);
    EXPECT_TRUE(drawn->GreyMode());
    EXPECT_EQ(gray->m_Material, drawn);
}

TEST_F(ImageGrayTest, ImageGivenInTheDataWithoutAMaterialStillTurnsGrey) {
    Boot();
    // The image is assigned by the data, so creation makes no material for it.
    nlohmann::json doc = {{"objects",
                           {{{"name", "Locked"}, {"rect", nlohmann::json::object()}, {"components", {{{"class", "Image"}}}}},
                            {{"name", "Holder"},
                             {"components",
                              {{{"class", "RZImageGray"}, {"m_image", {{"object", "Locked"}, {"component", "Image"}}}}}}}}}};
    // The roots come back in the order of the document: roots[0] is "Locked" with the Image,
    // roots[1] is "Holder", whose m_image names the other object by object and component.
    LoadResult result = LoadSceneDocument(doc, "gray.json", Run().Scenes().Active().handle);
    ASSERT_TRUE(result.ok) << result.error;
    auto* image = result.roots[0]->GetComponent<Image>();
    auto* gray = result.roots[1]->GetComponent<RZImageGray>();
    // Still null after loading; the first SetIsGray(true) has to create the material, or there
    // would be nothing to carry the keyword.
    EXPECT_EQ(image->material, nullptr);
    gray->SetIsGray(true);
    ASSERT_NE(image->material, nullptr);
    EXPECT_TRUE(image->MaterialForRendering()->GreyMode());
}

// One vertex before and after the mirroring. Positions are relative to the pivot, and z has to
// come through unchanged.
struct FlipCase {
    const char* name;
    bool horizontal, vertical;
    Vec3 in, out;
};

class UIFlippable : public WidgetFixture, public ::testing::WithParamInterface<FlipCase> {};

// A 100 x 50 rectangle with its pivot at the lower-left: its centre is (50, 25).
TEST_P(UIFlippable, MirrorsThroughTheCentre) {
    Boot();
    SceneObject* o = NewUiObject("Arrow");
    o->GetRectTransform()->pivot = {0, 0};
    o->GetRectTransform()->sizeDelta = {100, 50};
    auto* image = o->AddComponent<Image>();
    auto* flip = o->AddComponent<RZUIFlippable>();
    // Taken after both components are added, so only the two setters can raise it. Even the "None"
    // case, which passes false twice, expects a newer version.
    unsigned before = image->VerticesVersion();
    flip->Sethorizontal(GetParam().horizontal);
    flip->Setvertical(GetParam().vertical);
    EXPECT_GT(image->VerticesVersion(), before);
    // ModifyVertices() is called directly, so a single vertex is enough and no canvas has to be
    // rebuilt.
    std::vector<UIVertex> verts = {{GetParam().in, Color::White(), {0, 0}}};
    flip->ModifyVertices(verts);
    EXPECT_EQ(verts[0].position, GetParam().out);
}

// A mirrored coordinate is twice the centre minus the old one: x = 2 * 50 - 10 = 90 and y = 2 * 25
// - 5 = 45.
INSTANTIATE_TEST_SUITE_P(Cases, UIFlippable,
                         ::testing::Values(FlipCase{"None", false, false, {10, 5, 2}, {10, 5, 2}},
                                           FlipCase{"Horizontal", true, false, {10, 5, 2}, {90, 5, 2}},
                                           FlipCase{"Vertical", false, true, {10, 5, 2}, {10, 45, 2}},
                                           FlipCase{"Both", true, true, {10, 5, 2}, {90, 45, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The offsets are how far the rectangle's lower-left and upper-right corners must move from the
// screen's corners, so the maximum is zero or negative.
struct SafeCase {
    const char* name;
    Rect safeArea;
    Vec2 offsetMinPixels, offsetMaxPixels;  // before the director's UI scale
};

class LayoutSafeArea : public WidgetFixture, public ::testing::WithParamInterface<SafeCase> {};

TEST_P(LayoutSafeArea, OffsetsFollowTheSafeArea) {
    Boot(1080, 1920);
    // Set before the component exists, so the component never sees another safe area.
    Run().GetScreen().safeArea = GetParam().safeArea;
    SceneObject* o = NewUiObject("Safe");
    RectTransform* rect = o->GetRectTransform();
    // Stretched over the whole parent with no extra size, both offsets start at zero; what is
    // measured afterwards comes from the component alone.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->SetLocalPosition({0, 0, 7});
    o->AddComponent<RZLayoutSafeArea>();
    Run().Step();
    // The expected values are in screen pixels while the rectangle is in canvas units, so they are
    // multiplied by the director's scale.
    const float s = RZDirector::SP()->UIScale();
    Vec2 min = RectOffsetMin(*rect), max = RectOffsetMax(*rect);
    EXPECT_NEAR(min.x, GetParam().offsetMinPixels.x * s, 1e-3f);
    EXPECT_NEAR(min.y, GetParam().offsetMinPixels.y * s, 1e-3f);
    EXPECT_NEAR(max.x, GetParam().offsetMaxPixels.x * s, 1e-3f);
    EXPECT_NEAR(max.y, GetParam().offsetMaxPixels.y * s, 1e-3f);
    // Moving the rectangle in x and y must leave its depth alone.
    EXPECT_FLOAT_EQ(rect->LocalPosition().z, 7);
}

// On the 1080 x 1920 screen, the area {0, 60, 1080, 1740} leaves 60 below and 1920 - 60 - 1740 =
// 120 above, hence 60 and -120. {90, 0, 900, 1920} leaves 90 at the left and 1080 - 90 - 900 = 90
// at the right.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutSafeArea,
                         ::testing::Values(SafeCase{"WholeScreen", {0, 0, 1080, 1920}, {0, 0}, {0, 0}},
                                           SafeCase{"NotchAndHomeBar", {0, 60, 1080, 1740}, {0, 60}, {0, -120}},
                                           SafeCase{"SideCutOut", {90, 0, 900, 1920}, {90, 0}, {-90, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class CanvasMatchTest : public WidgetFixture {};

TEST_F(CanvasMatchTest, ScalerTakesTheConfigurationAndTheDirectorsMatch) {
    // 1536 / 2048 = 0.75 is wider than the reference 640 / 1136, about 0.56, so height is the
    // tighter side and the match is 1.
    Boot(1536, 2048);  // a shape that matches the height
    // Created without NewUiObject(), so it is not put under the scene's Canvas and its scaler
    // stands on an object of its own.
    SceneObject* o = Run().CreateObject("UiRoot", true);
    auto* scaler = o->AddComponent<CanvasScaler>();
    o->AddComponent<RZCanvasMatch>();
    Run().Step();
    EXPECT_EQ(scaler->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(scaler->referenceResolution, Vec2(640, 1136));
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, RZDirector::SP()->MatchWidthOrHeight());
    // Pins the number as well; comparing with the director alone would also pass if both held the
    // same wrong value.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
}
