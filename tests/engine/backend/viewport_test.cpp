// A camera that draws into half the screen, from scene data: its picture,
// its canvas and its hit tests all keep to its viewport.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene_file.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/backend/frame_test_support.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape {
namespace {

using namespace escape::testing;

// 200 x 200 screen; the camera draws into the right half (x 100..200): 10
// world units over 200 pixels, its position at screen (150, 100).
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
    {"class": "Camera", "orthographicSize": 5, "rect": [0.5, 0, 0.5, 1], "backgroundColor": [0.2, 0.2, 0.2, 1]},
    {"class": "Physics2DRaycaster"}]},
  {"name": "EventSystem", "components": [{"class": "StandaloneInputModule"}]},
  {"name": "Picture", "components": [
    {"class": "SpriteRenderer", "sprite": "Sprites/Test/Quadrants"}, {"class": "BoxCollider2D", "size": [1, 1]}]},
  {"name": "Beside", "position": [-4, 0, 0], "components": [{"class": "BoxCollider2D", "size": [2, 2]}]},
  {"name": "Canvas", "rect": {}, "components": [
    {"class": "Canvas", "renderMode": 1, "worldCamera": {"object": "Camera"}}, {"class": "GraphicRaycaster"}],
   "children": [{"name": "Band", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.1], "sizeDelta": [0, 0]},
                 "components": [{"class": "Image", "color": [0, 0, 1, 1]}]}]}
]})";

// Loads the scene and runs one frame in its constructor, so each test starts with the objects
// already live. A failed load is reported with EXPECT, since ASSERT cannot be used in a
// constructor; the test body still runs afterwards.
class HalfScreenCamera : public ::testing::Test {
protected:
    HalfScreenCamera() : ctx(DrawOptions(200, 200)) {
        // The scene names its components by class, so the types have to be registered before it is
        // loaded.
        RegisterUiTypes();
        RegisterPhysics2DTypes();
        backend = OpenDrawingBackend(ctx);
        auto result = LoadSceneDocument(nlohmann::json::parse(kScene), "Viewport.json", ctx.Scenes().Active().handle);
        EXPECT_TRUE(result.ok) << result.error;
        ctx.Step();
    }
    // Declared before the backend, so the backend is destroyed first, while the run it was opened
    // on still exists.
    escape::RunContext ctx;
    std::unique_ptr<Backend> backend;
};

TEST_F(HalfScreenCamera, DrawsItsPictureAndCanvasInsideItsViewport) {
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // 200 pixels for 10 units is 20 pixels a unit. The way back agrees: (170 - 150) / 20 = 1.
    EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 0}).xy(), Vec2(150, 100));
    EXPECT_EQ(camera->ScreenToWorldPoint({170, 100, 0}).xy(), Vec2(1, 0));
    PixelImage f = Frame(ctx, *backend);
    struct Probe {
        const char* what;
        int x, y;
        Rgba colour;
    };
    // The band is a tenth of the viewport's height, 20 pixels, so y = 10 is its middle; x = 110
    // and 190 lie near its two ends.
    for (Probe p : {Probe{"outside the viewport", 50, 100, {0, 0, 0, 255}},
                    Probe{"outside, where the band would be on a whole screen", 50, 10, {0, 0, 0, 255}},
                    Probe{"the background", 110, 150, kBackground},
                    Probe{"the picture's red quarter", 145, 105, {255, 0, 0, 255}},
                    Probe{"the picture's green quarter", 155, 105, {0, 255, 0, 255}},
                    Probe{"the canvas band along the viewport's bottom", 110, 10, {0, 0, 255, 255}},
                    Probe{"the band ends with the viewport", 190, 10, {0, 0, 255, 255}}}) {
        EXPECT_TRUE(Near(f.AtScreen(p.x, p.y), p.colour)) << p.what << ": " << Describe(f.AtScreen(p.x, p.y));
    }
}

TEST_F(HalfScreenCamera, TakesTapsOnlyThroughItsViewport) {
    std::vector<std::string> clicks;
    for (const char* name : {"Picture", "Beside"}) ctx.Find(name)->AddComponent<ClickRecorder>()->log = &clicks;
    // Press and release fall in separate frames, and one more frame passes before the next tap.
    auto tap = [&](Vec2 p) {
        ctx.GetInput().PointerDown(0, p);
        ctx.Step();
        ctx.GetInput().PointerUp(0, p);
        ctx.Step();
        ctx.Step();
    };
    tap({150, 100});  // the picture, at the viewport's centre
    // World x = -4, where "Beside" lies, but on the left half the camera does not draw.
    tap({70, 100});
    // The collider of "Beside" is 2 units wide around x = -4, which is screen x 50 to 90. The tap
    // at 70 would hit it if world position alone decided; the single entry shows that the viewport
    // counts too.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Picture:click"}));
}

}  // namespace
}  // namespace escape
