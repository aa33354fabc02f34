#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/camera_vignette.h"
#include "engine/render/render_types.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace escape {
namespace {

std::shared_ptr<Sprite> TwoByOne(Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->rect = Rect(0, 0, 200, 100);
    s->imageWidth = 200;
    s->imageHeight = 100;
    s->pivot = pivot;
    return s;
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
}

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
    EXPECT_EQ(layers.LayerValue("Nope"), 0);
    EXPECT_EQ(layers.IndexOf("Nope"), -1);

    layers.SetNames({"Background", "Default", "Background", "Items", ""});
    EXPECT_EQ(layers.Names(), (std::vector<std::string>{"Default", "Background", "Items"}));
    EXPECT_EQ(layers.LayerValue("RZUILayer"), 0);  // no longer a layer
    LogCapture log;
    EXPECT_EQ(layers.DrawIndex("Items"), 2);
    EXPECT_EQ(layers.DrawIndex("Lost"), 0);
    EXPECT_EQ(layers.DrawIndex("Lost"), 0);
    EXPECT_EQ(log.Lines().size(), 1u) << "an unknown layer is reported once";
}

TEST(SortingLayerList, EachRunStartsWithTheDefaultList) {
    {
        escape::RunContext first;
        first.Service<SortingLayers>().SetNames({"Other"});
    }
    escape::RunContext second;
    EXPECT_NE(second.Service<SortingLayers>().LayerValue("RZUILayer"), 0);
}

TEST(Vignette, KeepsTheCentreAndDarkensBeyondTheRadius) {
    VignetteDraw v;
    v.intensity = 1;
    v.smoothness = 0.01f;
    v.center = {0.5f, 0.5f};
    v.rounded = true;
    struct Case {
        float intensity;
        Vec2 uv;
        float aspect;
        float minKeep, maxKeep;
    } cases[] = {
        {1, {0.5f, 0.5f}, 1, 1, 1},              // the centre is untouched
        {1, {0.5f, 0.9f}, 1, 0.95f, 1},          // well inside the radius
        {1.5f, {0.5f, 1.2f}, 1, 0, 0},           // past 1 / intensity
        {1.5f, {0.5f + 0.5f, 0.5f}, 2, 0, 0},    // rounded: x counts by the aspect
        {-0.01f, {0, 0}, 1, 0.99f, 1},           // (almost) no vignette at all
    };
    for (const auto& c : cases) {
        v.intensity = c.intensity;
        float keep = VignetteKeepAt(v, c.uv, c.aspect);
        EXPECT_GE(keep, c.minKeep) << c.intensity << " " << c.uv.x << "," << c.uv.y;
        EXPECT_LE(keep, c.maxKeep) << c.intensity << " " << c.uv.x << "," << c.uv.y;
    }
    v.intensity = 1.5f;
    v.rounded = false;
    EXPECT_GT(VignetteKeepAt(v, {1.0f, 0.5f}, 2), 0.5f) << "not rounded: x is not stretched by the aspect";
}

TEST(RenderRegistration, ComponentsAreCreatableByName) {
    RegisterRenderTypes();
    RegisterRenderTypes();  // idempotent
    escape::RunContext ctx;
    SceneObject* o = ctx.CreateObject("Cam");
    EXPECT_NE(dynamic_cast<SpriteRenderer*>(o->AddComponent("SpriteRenderer")), nullptr);
    EXPECT_NE(dynamic_cast<CameraVignette*>(o->AddComponent("CameraVignette")), nullptr);
}

}  // namespace
}  // namespace escape
