// The built escape executable draws every sample scene at every screen size
// players have, portrait and landscape, the default size included (no
// --screen at all). Each frame is probed where the scene, run in this process
// at the same size, puts its sprites: the picture scales with the screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/boot/game_boot.h"
#include "engine/backend/backend.h"
#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/app/frame_probe.h"

namespace {

using namespace escape::frame_probe;
using escape::PixelImage;
using escape::Rgba;

// The executable and the run in this process both advance by this count, so anything that moves is
// compared at the same moment.
constexpr int kFrames = 3;
constexpr int kDefaultWidth = 1080, kDefaultHeight = 1920;  // the run's screen without --screen

// Width and height are zero together or set together: Draw looks at the width alone when it
// decides whether to pass --screen.
struct SizeCase {
    const char* scene;
    int width, height;  // 0: no --screen, the default
};

// Gives names such as Sample_320x480 or Sample_default. GoogleTest accepts only letters, digits
// and underscores here and needs each name to be unique, so a scene and size may be listed once.
std::string CaseName(const SizeCase& c) {
    return std::string(c.scene) + "_" + (c.width ? std::to_string(c.width) + "x" + std::to_string(c.height) : "default");
}

class FrameSizes : public ::testing::TestWithParam<SizeCase> {
protected:
    int Width() const { return GetParam().width ? GetParam().width : kDefaultWidth; }
    int Height() const { return GetParam().height ? GetParam().height : kDefaultHeight; }

    // The executable's last frame of the scene at this size.
    std::optional<PixelImage> Draw(int& exitCode) {
        // The folder is removed when this function returns, so the picture is read into memory
        // before that and no path into the folder leaves here.
        ScratchFolder shots;
        std::vector<std::string> args{"--headless", "--scene", GetParam().scene, "--frames", std::to_string(kFrames),
                                      "--shots", shots.Path().string()};
        if (GetParam().width) {
            args.push_back("--screen");
            args.push_back(std::to_string(Width()) + "x" + std::to_string(Height()));
        }
        exitCode = RunEscape(args);
        return escape::LoadImageFile(shots.Path() / "final.png");
    }
};

// The executable's frame is the picture under test, and the scene run in this process only tells
// where each sprite should be. The exit code, the file and its size are asserted first, since
// probing pixels of a wrong or absent frame would say nothing useful.
TEST_P(FrameSizes, SpritesShowTheirArtWhereTheSceneScalesThem) {
    int code = -1;
    std::optional<PixelImage> frame = Draw(code);
    ASSERT_EQ(code, 0) << "escape did not draw " << CaseName(GetParam());
    ASSERT_TRUE(frame) << "no final.png";
    ASSERT_EQ(frame->width, Width());
    ASSERT_EQ(frame->height, Height());

    // The same scene in this process, booted as the executable boots, the same
    // number of frames at the same size.
    escape::RunOptions options;
    options.assetsDir = ESCAPE_ASSETS_DIR;
    options.screenWidth = Width();
    options.screenHeight = Height();
    escape::RunContext ctx(options);
    escape::app::BootGame(ctx);
    ASSERT_TRUE(ctx.Start(GetParam().scene));
    // The executable was given the same number through --frames.
    for (int i = 0; i < kFrames; ++i) ctx.Step();
    ASSERT_EQ(ctx.Scenes().LastLoadError(), "");
    escape::Camera* camera = escape::Camera::Main();
    ASSERT_NE(camera, nullptr);

    // Only what is active and enabled is gathered, since a hidden sprite or image neither shows
    // its art nor covers another's.
    std::vector<escape::SpriteRenderer*> sprites;
    std::vector<std::pair<escape::Canvas*, escape::RectTransform*>> uiRects;
    for (escape::SceneObject* root : ctx.Objects().RootObjects()) {
        for (auto* r : root->GetComponentsInChildren<escape::SpriteRenderer>()) {
            if (r->IsActiveAndEnabled() && r->sprite) sprites.push_back(r);
        }
        for (auto* image : root->GetComponentsInChildren<escape::Image>()) {
            if (auto* canvas = escape::Canvas::Of(*image->Owner()); canvas && image->IsActiveAndEnabled())
                uiRects.emplace_back(canvas, image->Owner()->GetRectTransform());
        }
    }
    ASSERT_FALSE(sprites.empty());
    // Deliberately cautious: a point counts as covered when it lies in the bounds of another
    // sprite, even one drawn behind or transparent there, or in the rectangle of a UI image. That
    // costs some probe points but needs no knowledge of the draw order. Sprites are tested in
    // world units and UI in screen pixels, hence the conversion.
    auto covered = [&](Point p, const escape::SpriteRenderer* self) {
        escape::Vec3 w = camera->ScreenToWorldPoint({static_cast<float>(p.x), static_cast<float>(p.y), 0});
        for (auto* r : sprites) {
            if (r != self && r->WorldBounds().Contains({w.x, w.y})) return true;
        }
        for (auto [canvas, rect] : uiRects) {
            if (canvas->ScreenRect(*rect).Contains({static_cast<float>(p.x), static_cast<float>(p.y)})) return true;
        }
        return false;
    };

    int compared = 0;
    for (escape::SpriteRenderer* r : sprites) {
        SpriteOnScreen s = PlaceSprite(*r, *camera);
        ASSERT_FALSE(s.art.Empty()) << r->sprite->imageFile;
        // Points of flat, opaque art that nothing else lies over.
        for (float u = 0.05f; u < 1; u += 0.1f) {
            // Both loops visit 0.05, 0.15 and so on up to 0.95, which gives at most 100 points a
            // sprite and keeps them off its edges.
            for (float v = 0.05f; v < 1; v += 0.1f) {
                auto expected = s.FlatArtAt(u, v);
                // Art that is not fully opaque would blend with whatever lies behind it, so its
                // own colour could not be expected in the frame.
                if (!expected || expected->a != 255) continue;
                Point p = s.At(u, v);
                // A sprite may reach past the screen, where the frame has no pixel to read.
                if (p.x < 0 || p.y < 0 || p.x >= Width() || p.y >= Height() || covered(p, r)) continue;
                ++compared;
                Rgba got = frame->AtScreen(p.x, p.y);
                // Near allows 6 steps a channel and ignores alpha, so small rounding differences
                // in drawing pass.
                EXPECT_TRUE(Near(got, *expected)) << r->Owner()->Name() << " at " << p.x << "," << p.y << ": frame "
                                                  << Describe(got) << ", art " << Describe(*expected);
            }
        }
    }
    // Every point can be skipped by the checks above, and the test would then pass without having
    // compared anything.
    EXPECT_GE(compared, 20) << "too few points of the scene's art to probe";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameSizes,
    ::testing::Values(SizeCase{"Sample", 0, 0}, SizeCase{"Sample", 320, 480}, SizeCase{"Sample", 540, 960},
                      SizeCase{"Sample", 1080, 1920}, SizeCase{"Sample", 1920, 1080}, SizeCase{"Sample", 1440, 3120},
                      SizeCase{"Sample", 2160, 3840}, SizeCase{"SampleUI", 0, 0}, SizeCase{"SampleUI", 320, 480},
                      SizeCase{"SampleUI", 1920, 1080}, SizeCase{"SampleUI", 1440, 3120},
                      SizeCase{"SampleUI", 2160, 3840}, SizeCase{"SampleFsm", 0, 0}, SizeCase{"SampleFsm", 540, 960},
                      SizeCase{"SampleFsm", 1920, 1080}, SizeCase{"SampleFsm", 1440, 3120},
                      SizeCase{"SampleFsm", 2160, 3840}),
    [](const auto& info) { return CaseName(info.param); });

}  // namespace
