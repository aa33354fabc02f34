// The built escape executable draws the sample scene headless into a PNG;
// the frame is probed where the scene itself says things are. The same scene
// is loaded in this process (without drawing, booted as the executable boots) to learn where each sprite and
// the UI banner land on the screen, and the sprites' own images say which
// colour each probed point must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"

#include "app/boot/game_boot.h"
#include "tests/app/frame_probe.h"

namespace {

using namespace escape::frame_probe;
using escape::PixelImage;
using escape::Rgba;

constexpr int kWidth = 540, kHeight = 960;

class SampleFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shots_ = new ScratchFolder;
        code_ = RunEscape({"--headless", "--scene", "Sample", "--frames", "10", "--screen",
                           std::to_string(kWidth) + "x" + std::to_string(kHeight), "--shots", shots_->Path().string()});
        if (auto image = escape::LoadImageFile(shots_->Path() / "final.png")) frame_ = new PixelImage(*image);
    }
    static void TearDownTestSuite() {
        delete frame_;
        frame_ = nullptr;
        delete shots_;
        shots_ = nullptr;
    }

    SampleFrame() : ctx(Options()) {}
    void SetUp() override {
        ASSERT_EQ(code_, 0) << "escape did not draw the sample scene";
        ASSERT_NE(frame_, nullptr) << "no final.png in " << shots_->Path();
        ASSERT_EQ(frame_->width, kWidth);
        ASSERT_EQ(frame_->height, kHeight);
        escape::app::BootGame(ctx);
        ASSERT_TRUE(ctx.Start("Sample"));
        ctx.Step();
        ctx.Step();
        ASSERT_EQ(ctx.Scenes().LastLoadError(), "");
        camera = escape::Camera::Main();
        ASSERT_NE(camera, nullptr);
    }

    static escape::RunOptions Options() {
        escape::RunOptions o;
        o.assetsDir = ESCAPE_ASSETS_DIR;
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        return o;
    }

    // The sprite drawn by the object at `path`, placed on the screen by the main camera.
    SpriteOnScreen Sprite(const char* path) {
        SpriteOnScreen s;
        escape::SceneObject* o = ctx.Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* r = o ? o->GetComponent<escape::SpriteRenderer>() : nullptr;
        EXPECT_TRUE(r && r->sprite) << path << " draws no sprite";
        if (!r || !r->sprite) return s;
        s = PlaceSprite(*r, *camera);
        EXPECT_FALSE(s.art.Empty()) << r->sprite->imageFile;
        return s;
    }

    // Whether any active sprite other than `except` covers the screen point.
    bool OtherSpriteCovers(Point p, const escape::SpriteRenderer* except) {
        escape::Vec3 w = camera->ScreenToWorldPoint({static_cast<float>(p.x), static_cast<float>(p.y), 0});
        for (escape::SceneObject* root : ctx.Objects().RootObjects()) {
            for (auto* r : root->GetComponentsInChildren<escape::SpriteRenderer>()) {
                if (r != except && r->IsActiveAndEnabled() && r->WorldBounds().Contains({w.x, w.y})) return true;
            }
        }
        return false;
    }

    // Whether a UI image lies over the screen point.
    bool UiCovers(Point p) {
        for (escape::SceneObject* root : ctx.Objects().RootObjects()) {
            for (auto* image : root->GetComponentsInChildren<escape::Image>()) {
                escape::Canvas* canvas = escape::Canvas::Of(*image->Owner());
                if (canvas && canvas->ScreenRect(*image->Owner()->GetRectTransform())
                                  .Contains({static_cast<float>(p.x), static_cast<float>(p.y)}))
                    return true;
            }
        }
        return false;
    }

    Rgba Pixel(Point p) const { return frame_->AtScreen(p.x, p.y); }

    // Compares the frame with the art of `path` on a grid of points inside the
    // sprite, where the art is flat; returns how many points were compared.
    int ExpectArtShows(const char* path, bool skipCovered) {
        SpriteOnScreen s = Sprite(path);
        const escape::SpriteRenderer* self = ctx.Find(path)->GetComponent<escape::SpriteRenderer>();
        int compared = 0;
        for (float u = 0.05f; u < 1; u += 0.1f) {
            for (float v = 0.05f; v < 1; v += 0.1f) {
                auto art = s.FlatArtAt(u, v);
                if (!art || art->a != 255) continue;
                Point p = s.At(u, v);
                if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;  // off the screen
                if (skipCovered && (OtherSpriteCovers(p, self) || UiCovers(p))) continue;
                ++compared;
                EXPECT_TRUE(Near(Pixel(p), *art)) << path << " at " << p.x << "," << p.y << ": frame "
                                                  << Describe(Pixel(p)) << ", art " << Describe(*art);
            }
        }
        return compared;
    }

    escape::RunContext ctx;
    escape::Camera* camera = nullptr;
    static inline ScratchFolder* shots_ = nullptr;
    static inline PixelImage* frame_ = nullptr;
    static inline int code_ = -1;
};

TEST_F(SampleFrame, SpritesShowTheirArtWhereTheScenePutsThem) {
    // Objects drawn whole over the wall and floor, and the wall and floor
    // themselves where nothing else lies over them.
    struct Case {
        const char* path;
        bool mayBeCovered;
        int atLeast;
    };
    for (const Case& c : {Case{"Room/Door", false, 20}, Case{"Room/Lamp", false, 5}, Case{"Room/Wall", true, 20},
                          Case{"Room/Floor", true, 10}}) {
        SCOPED_TRACE(c.path);
        EXPECT_GE(ExpectArtShows(c.path, c.mayBeCovered), c.atLeast) << "too few flat points of the art to probe";
    }
}

TEST_F(SampleFrame, TheDoorEndsWhereItsBoundsEnd) {
    // A few pixels inside each edge the door's own art shows; as many pixels
    // outside, something else does. A misplaced or misscaled sprite fails
    // here even where its flat inner areas still overlap.
    SpriteOnScreen door = Sprite("Room/Door");
    struct Edge {
        const char* name;
        float u, v;   // the edge's midpoint as fractions of the sprite
        int dx, dy;   // pointing out of the sprite
    };
    for (const Edge& e : {Edge{"left", 0, 0.5f, -1, 0}, Edge{"right", 1, 0.5f, 1, 0}, Edge{"top", 0.5f, 1, 0, 1},
                          Edge{"bottom", 0.5f, 0, 0, -1}}) {
        Point mid = door.At(e.u, e.v);
        Point inside{mid.x - 3 * e.dx, mid.y - 3 * e.dy}, outside{mid.x + 3 * e.dx, mid.y + 3 * e.dy};
        const Rgba art = door.ArtUnder(inside);
        EXPECT_TRUE(Near(Pixel(inside), art)) << e.name << " inside: " << Describe(Pixel(inside)) << " not "
                                              << Describe(art);
        EXPECT_FALSE(Near(Pixel(outside), art)) << e.name << " outside: " << Describe(Pixel(outside));
    }
}

TEST_F(SampleFrame, TheCameraBackgroundShowsThroughTheWindow) {
    // Where the wall's art is clear and no other sprite lies, the camera's
    // background colour is what the frame shows.
    SpriteOnScreen wall = Sprite("Room/Wall");
    const auto* wallRenderer = ctx.Find("Room/Wall")->GetComponent<escape::SpriteRenderer>();
    const Rgba background = ToRgba(camera->backgroundColor);
    int probed = 0;
    for (float u = 0.01f; u < 1; u += 0.02f) {
        for (float v = 0.01f; v < 1; v += 0.02f) {
            auto art = wall.FlatArtAt(u, v);
            if (!art || art->a != 0) continue;
            Point p = wall.At(u, v);
            if (OtherSpriteCovers(p, wallRenderer)) continue;
            ++probed;
            EXPECT_TRUE(Near(Pixel(p), background)) << p.x << "," << p.y << ": " << Describe(Pixel(p));
        }
    }
    EXPECT_GE(probed, 4) << "the wall shows no background anywhere";
}

TEST_F(SampleFrame, TheUiBannerIsDrawnOverTheFloorWithItsLabel) {
    escape::SceneObject* banner = ctx.Find("Canvas/Banner");
    ASSERT_NE(banner, nullptr);
    escape::Canvas* canvas = escape::Canvas::Of(*banner);
    ASSERT_NE(canvas, nullptr);
    escape::Rect box = canvas->ScreenRect(*banner->GetRectTransform());
    const Rgba fill = ToRgba(banner->GetComponent<escape::Image>()->color);

    // Inside its rounded corners the banner shows its colour, over the floor sprite that lies beneath.
    SpriteOnScreen floor = Sprite("Room/Floor");
    for (auto [u, v] : {std::pair{0.1f, 0.2f}, {0.9f, 0.2f}, {0.1f, 0.8f}, {0.9f, 0.8f}, {0.02f, 0.5f}}) {
        Point p{static_cast<int>(box.x + u * box.width), static_cast<int>(box.y + v * box.height)};
        ASSERT_TRUE(floor.screen.Contains({static_cast<float>(p.x), static_cast<float>(p.y)}));
        EXPECT_TRUE(Near(Pixel(p), fill)) << u << "," << v << ": " << Describe(Pixel(p)) << " not " << Describe(fill);
    }
    // Just outside it the floor shows again.
    for (Point p : {Point{static_cast<int>(box.Center().x), static_cast<int>(box.yMax()) + 3},
                    Point{static_cast<int>(box.Center().x), static_cast<int>(box.y) - 3}}) {
        EXPECT_FALSE(Near(Pixel(p), fill)) << p.x << "," << p.y << " is still the banner";
    }

    // The label writes its text in its colour inside the banner.
    escape::SceneObject* label = ctx.Find("Canvas/Banner/Label");
    ASSERT_NE(label, nullptr);
    const Rgba ink = ToRgba(label->GetComponent<escape::Text>()->color);
    int inked = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!Near(frame_->AtScreen(x, y), ink, 20)) continue;
            if (box.Contains({static_cast<float>(x), static_cast<float>(y)})) {
                ++inked;
            } else if (y < box.yMax() + 40) {
                ++outside;  // text spilling out of the banner
            }
        }
    }
    EXPECT_GT(inked, 200) << "the label's text is not drawn";
    EXPECT_EQ(outside, 0);
}

}  // namespace
