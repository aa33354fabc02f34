/*
 * Checks where sprite renderers put their corners and bounds, how sorting layers are ordered, how
 * much of the picture a vignette keeps, and that render components can be created by name. Sprites
 * are built in memory, so no image files are read. Renderer tests set an object's transform and
 * compare the resulting world corners, while layer tests go through the SortingLayers service,
 * whose list belongs to one run. The vignette tests call a plain function and need no run.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/camera_vignette.h"
#include "engine/render/render_types.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace escape {
namespace {

// Builds a 200 by 100 pixel sprite with the default pixelsPerUnit. The expected corners depend on
// that default being 100, which makes the sprite 2 by 1 world units.
std::shared_ptr<Sprite> TwoByOne(Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->rect = Rect(0, 0, 200, 100);
    s->imageWidth = 200;
    s->imageHeight = 100;
    s->pivot = pivot;
    return s;
}

// Compares x and y within a small tolerance, as rotation leaves rounding errors; z is not looked
// at.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

// The expected corners are the picture's own, not the lowest and highest in the world: after a
// flip or a turn, bottomLeft may lie to the right of topRight.
struct CornerCase {
    const char* what;
    Vec2 pivot;
    bool flipX, flipY;
    Vec3 position;
    float rotation;
    Vec3 scale;
    Vec3 bottomLeft, topRight;  // corners 0 and 2
};

class RendererCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(RendererCorners, FollowPivotFlipsAndTransform) {
    escape::RunContext ctx;
    const CornerCase& c = GetParam();
    SceneObject* o = ctx.CreateObject("S");
    o->GetTransform()->SetLocalPosition(c.position);
    o->GetTransform()->SetLocalRotation(c.rotation);
    o->GetTransform()->SetLocalScale(c.scale);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = TwoByOne(c.pivot);
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    Vec3 corners[4];
    ASSERT_TRUE(r->WorldCorners(corners)) << c.what;
    ExpectNear(corners[0], c.bottomLeft);
    ExpectNear(corners[2], c.topRight);
}

// Scale multiplies the half size: (1, 0.5) by (2, 3) gives (2, 1.5). Rotation is in degrees,
// anticlockwise with y up, so a quarter turn takes (-1, -0.5) to (0.5, -1).
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererCorners,
    ::testing::Values(
        CornerCase{"centred", {0.5f, 0.5f}, false, false, {}, 0, {1, 1, 1}, {-1, -0.5f}, {1, 0.5f}},
        CornerCase{"moved", {0.5f, 0.5f}, false, false, {3, 2}, 0, {1, 1, 1}, {2, 1.5f}, {4, 2.5f}},
        CornerCase{"pivot bottom-left", {0, 0}, false, false, {}, 0, {1, 1, 1}, {0, 0}, {2, 1}},
        // A flip mirrors about the pivot: with the pivot at the left edge the picture goes left.
        CornerCase{"flipX off-centre", {0, 0}, true, false, {}, 0, {1, 1, 1}, {0, 0}, {-2, 1}},
        CornerCase{"flipY off-centre", {0, 0}, false, true, {}, 0, {1, 1, 1}, {0, 0}, {2, -1}},
        CornerCase{"scaled", {0.5f, 0.5f}, false, false, {}, 0, {2, 3, 1}, {-2, -1.5f}, {2, 1.5f}},
        CornerCase{"rotated 90", {0.5f, 0.5f}, false, false, {}, 90, {1, 1, 1}, {0.5f, -1}, {-0.5f, 1}}));

TEST(SpriteRendererBounds, NoSpriteMeansNoCorners) {
    escape::RunContext ctx;
    auto* r = ctx.CreateObject("S")->AddComponent<SpriteRenderer>();
    Vec3 corners[4];
    EXPECT_FALSE(r->WorldCorners(corners));
    EXPECT_EQ(r->WorldBounds(), Rect());
    r->sprite = TwoByOne({0.5f, 0.5f});
    // A quarter turn makes the 2 by 1 sprite 1 wide and 2 high, because the bounds are an upright
    // box around the turned corners.
    r->GetTransform()->SetLocalRotation(90);
    Rect b = r->WorldBounds();
    EXPECT_NEAR(b.width, 1, 1e-4f);
    EXPECT_NEAR(b.height, 2, 1e-4f);
}

TEST(SortingLayerList, DefaultFirstAndValuesByPosition) {
    escape::RunContext ctx;
    auto& layers = ctx.Service<SortingLayers>();
    EXPECT_EQ(layers.LayerValue("Default"), 0);
    EXPECT_NE(layers.LayerValue("RZUILayer"), 0);  // the UI canvas's layer exists
    // An unknown layer has the same value as "Default"; only IndexOf tells them apart, with -1.
    EXPECT_EQ(layers.LayerValue("Nope"), 0);
    EXPECT_EQ(layers.IndexOf("Nope"), -1);

    // "Default" moves to the front wherever it was listed, repeats and empty names are dropped,
    // and the others keep their order.
    layers.SetNames({"Background", "Default", "Background", "Items", ""});
    EXPECT_EQ(layers.Names(), (std::vector<std::string>{"Default", "Background", "Items"}));
    EXPECT_EQ(layers.LayerValue("RZUILayer"), 0);  // no longer a layer
    // Capturing starts after the earlier lookups of unknown names, so the single line counted
    // below comes from the two DrawIndex calls for "Lost".
    LogCapture log;
    EXPECT_EQ(layers.DrawIndex("Items"), 2);
    EXPECT_EQ(layers.DrawIndex("Lost"), 0);
    EXPECT_EQ(layers.DrawIndex("Lost"), 0);
    EXPECT_EQ(log.Lines().size(), 1u) << "an unknown layer is reported once";
}

TEST(SortingLayerList, EachRunStartsWithTheDefaultList) {
    {
        // The inner block ends this run before the next begins, so the replaced list would have to
        // outlive its run to show up.
        escape::RunContext first;
        first.Service<SortingLayers>().SetNames({"Other"});
    }
    escape::RunContext second;
    EXPECT_NE(second.Service<SortingLayers>().LayerValue("RZUILayer"), 0);
}

TEST(Vignette, ClearInsideTheRadiusCoveredOutside) {
    // With intensity 1 the edge lies 0.5 from the centre. When rounded, x is scaled by the aspect:
    // 0.3 of a width at aspect 2 is 0.6 of a height, which is outside; unrounded it stays 0.3,
    // inside.
    struct Case {
        const char* what;
        float intensity;
        bool rounded;
        Vec2 uv;
        float aspect;
        float minKeep, maxKeep;
    } cases[] = {
        {"the centre is clear", 1, true, {0.5f, 0.5f}, 1, 1, 1},
        {"inside radius 0.5", 1, true, {0.5f, 0.9f}, 1, 1, 1},
        {"outside radius 0.5", 1, true, {0.5f, 1.05f}, 1, 0, 0},
        {"on the edge: half", 1, true, {0.5f, 1.0f}, 1, 0.45f, 0.55f},
        {"rounded: x counts in heights", 1, true, {0.5f + 0.3f, 0.5f}, 2, 0, 0},
        {"not rounded: x counts in widths", 1, false, {0.5f + 0.3f, 0.5f}, 2, 1, 1},
        {"no intensity: untouched far away", 0, true, {-3, 7}, 1, 1, 1},
        {"below zero: untouched", -0.01f, true, {0, 0}, 1, 1, 1},
        {"full intensity: covered at the centre", 1.5f, true, {0.51f, 0.5f}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        VignetteDraw v;
        v.intensity = c.intensity;
        v.rounded = c.rounded;
        // A narrow edge, so points 0.05 away from it are already fully clear or fully covered and
        // can be compared exactly.
        v.smoothness = 0.01f;
        v.center = {0.5f, 0.5f};
        float keep = VignetteKeepAt(v, c.uv, c.aspect);
        EXPECT_GE(keep, c.minKeep) << c.what;
        EXPECT_LE(keep, c.maxKeep) << c.what;
    }
}

TEST(Vignette, SmoothnessWidensTheEdge) {
    VignetteDraw v;
    v.intensity = 1;  // radius 0.5
    v.smoothness = 0.2f;
    // Both points lie 0.08 from the edge, one on each side. The wider smoothness must leave them
    // partly covered.
    float inner = VignetteKeepAt(v, {0.5f, 0.5f + 0.42f}, 1), outer = VignetteKeepAt(v, {0.5f, 0.5f + 0.58f}, 1);
    EXPECT_GT(inner, 0.5f);
    EXPECT_LT(inner, 1);
    EXPECT_LT(outer, 0.5f);
    EXPECT_GT(outer, 0);
}

TEST(RenderRegistration, ComponentsAreCreatableByName) {
    RegisterRenderTypes();
    RegisterRenderTypes();  // idempotent
    escape::RunContext ctx;
    SceneObject* o = ctx.CreateObject("Cam");
    // Creation by name returns a general component pointer; the cast proves that the name made the
    // right class.
    EXPECT_NE(dynamic_cast<SpriteRenderer*>(o->AddComponent("SpriteRenderer")), nullptr);
    EXPECT_NE(dynamic_cast<CameraVignette*>(o->AddComponent("CameraVignette")), nullptr);
}

}  // namespace
}  // namespace escape
