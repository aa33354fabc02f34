// Effects as a player sees them, in frames drawn off-screen: a shaking camera
// moves the picture and puts it back when it stops; a tap's burst shows where
// the finger landed and nowhere else.
#include <algorithm>
#include <memory>

#include "effects_fixture.h"
#include "engine/backend/backend.h"
#include "engine/core/class_registry.h"
#include "engine/render/pixel_image.h"

using namespace escape;
using nlohmann::json;

namespace {

// Draws the fixture's run into off-screen images and judges an effect by the pixels it changes. A
// test loads its scene, takes one frame as the baseline, sets the effect going and counts the
// pixels that differ in later frames. A thousand differing pixels mean real movement, and zero
// means an exact match.
class EffectFrames : public escape::testing::EffectsTest {
protected:
    void SetUp() override {
        BackendOptions options;
        options.headless = true;
        options.draw = true;
        backend = CreateBackend(options);
        ASSERT_TRUE(backend->Open(run));
    }
    // Each call moves the run on by one step before drawing, so two calls show two different
    // moments. A failed capture marks the test as failed but returns an empty image, so the caller
    // still runs on.
    PixelImage Frame() {
        run.Step();
        backend->Present(run);
        auto image = backend->CaptureFrame(run);
        EXPECT_TRUE(image.has_value());
        return image ? *image : PixelImage{};
    }
    // Pixels that differ between two frames inside a screen box (from the bottom-left).
    static int Differing(const PixelImage& a, const PixelImage& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        // The box is half-open: x1 and y1 lie outside it, so an image's own width and height cover
        // it exactly.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += a.AtScreen(x, y) != b.AtScreen(x, y);
        return n;
    }
    // Opened on the base fixture's run. As a member of the derived class it is destroyed before
    // that run.
    std::unique_ptr<Backend> backend;
};

TEST_F(EffectFrames, AShakingCameraMovesThePictureAndPutsItBack) {
    auto roots = Load(json::array(
        {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
          {"components", {{{"class", "Camera"}, {"orthographicSize", 5}}, {{"class", "ShakeCamera"}, {"enabled", false}}}}},
         {{"name", "Picture"}, {"scale", {4, 4, 1}},
          {"components", {{{"class", "SpriteRenderer"}, {"sprite", "Sprites/Test/Quadrants"}}}}}}));
    // The shake is loaded disabled, so this baseline holds the camera at rest.
    const PixelImage still = Frame();
    Component* shake = roots[0]->GetComponentByClass("ShakeCamera");
    ASSERT_NE(shake, nullptr);
    shake->SetEnabled(true);
    int moved = 0;
    // The largest difference of ten frames counts, since a shake may pass close to its resting
    // place in any single one.
    for (int i = 0; i < 10; ++i) moved = std::max(moved, Differing(still, Frame(), 0, 0, still.width, still.height));
    EXPECT_GT(moved, 1000) << "the shake should move the picture";
    shake->SetEnabled(false);
    // Frame() steps once after the shake is disabled, so the camera must be back exactly by that
    // step.
    EXPECT_EQ(Differing(still, Frame(), 0, 0, still.width, still.height), 0) << "a stopped shake leaves the view whole";
}

TEST_F(EffectFrames, ATapsBurstShowsWhereTheFingerLanded) {
    Load(json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                       {"components", {{{"class", "Camera"}}}}},
                      {{"name", "Effects"}, {"components", {{{"class", "ClickEffectManager"}}}}}}));
    const PixelImage before = Frame();
    const int x = 700, y = 1200;
    // The finger stays down for one whole step and is lifted before the next, which draws the
    // burst. The box checked is 240 pixels wide, here x 580 to 820 and y 1080 to 1320.
    run.GetInput().PointerDown(0, {static_cast<float>(x), static_cast<float>(y)});
    run.Step();
    run.GetInput().PointerUp(0, {static_cast<float>(x), static_cast<float>(y)});
    const PixelImage burst = Frame();
    EXPECT_GT(Differing(before, burst, x - 120, y - 120, x + 120, y + 120), 20) << "no burst around the tap";
    EXPECT_EQ(Differing(before, burst, 0, 0, 300, 300), 0) << "the burst spreads far from the tap";
}

// A sprite moved by an effect shows elsewhere in the frame: a point run
// carries it along its points, a block shake jitters it about its place.
struct MovingCase {
    const char* what;
    // The component under test, added to the picture beside its renderer.
    json effect;
};

class MovingEffects : public EffectFrames, public ::testing::WithParamInterface<MovingCase> {};

TEST_P(MovingEffects, MoveThePictureOnScreen) {
    json picture = {{"name", "Picture"},
                    {"scale", {3, 3, 1}},
                    {"components", {{{"class", "SpriteRenderer"}, {"sprite", "Sprites/Test/Quadrants"}}, GetParam().effect}}};
    auto roots = Load(json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                                    {"components", {{{"class", "Camera"}, {"orthographicSize", 5}}}}},
                                   picture}));
    const PixelImage first = Frame();
    // A block shake needs this call to begin, while the point run starts by itself through
    // isAutoPlay.
    if (auto* shake = roots[1]->GetComponentByClass("BlockShake")) {
        escape::ClassRegistry::Global().Invoke(*shake, "StartShake");
    }
    int moved = 0;
    for (int i = 0; i < 30; ++i) moved = std::max(moved, Differing(first, Frame(), 0, 0, first.width, first.height));
    EXPECT_GT(moved, 1000) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, MovingEffects,
    ::testing::Values(MovingCase{"a point run", {{"class", "PointTween"}, {"isAutoPlay", true}, {"time", 0.5},
                                                 {"pointList", {{0, 0, 0}, {2, 0, 0}}}}},
                      MovingCase{"a block shake", {{"class", "BlockShake"}, {"shakeAmount", 1}, {"speed", 1}}}));

}  // namespace
