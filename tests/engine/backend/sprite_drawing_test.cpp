// Pixel probes on frames drawn headless through SDL's software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/camera_vignette.h"
#include "tests/engine/backend/frame_test_support.h"
#include "tests/support/temp_folder.h"

namespace escape {
namespace {

using namespace escape::testing;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};

// The screen is 200 x 200 pixels and shows 10 units of height, so a unit is 20 pixels and the
// origin is at pixel (100, 100). Screen y grows upwards. The sprite's centre is therefore at 100 +
// 2 * 20 = 140 and 100 + 1 * 20 = 120.
TEST(SpriteDrawing, SpriteWhereItIsAndBackgroundElsewhere) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Test/Red", {2, 1, 0});  // 1 x 1 unit at (2, 1): pixels 130..150, 110..130
    PixelImage f = Frame(ctx, *backend);
    ASSERT_EQ(f.width, 200);
    ASSERT_EQ(f.height, 200);
    EXPECT_TRUE(Near(f.AtScreen(140, 120), kRed)) << Describe(f.AtScreen(140, 120));
    // This probe and the next lie 2 pixels inside opposite corners, so a sprite drawn too small or
    // shifted by a few pixels fails.
    EXPECT_TRUE(Near(f.AtScreen(132, 112), kRed));
    EXPECT_TRUE(Near(f.AtScreen(148, 128), kRed));
    // Four of these points lie 3 pixels outside one edge each: 127 and 153 beside 130..150, 107
    // and 133 below and above 110..130. The others are the screen's centre and a far corner. The
    // first pair is spelled out because plain braces alone give the compiler no type.
    for (auto [x, y] : {std::pair{100, 100}, {127, 120}, {153, 120}, {140, 107}, {140, 133}, {5, 195}}) {
        EXPECT_TRUE(Near(f.AtScreen(x, y), kBackground)) << x << "," << y << " " << Describe(f.AtScreen(x, y));
    }
}

// Moving the camera 2 units right moves the picture 2 * 20 = 40 pixels left, so the sprite at the
// origin appears at 100 - 40 = 60 and the screen's centre is left empty.
TEST(SpriteDrawing, TheCameraPositionMovesTheView) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    Camera* cam = AddCamera(ctx);
    cam->GetTransform()->SetLocalPosition({2, 0, -10});
    AddSprite(ctx, "Sprites/Test/Red");
    PixelImage f = Frame(ctx, *backend);
    EXPECT_TRUE(Near(f.AtScreen(60, 100), kRed)) << Describe(f.AtScreen(60, 100));
    EXPECT_TRUE(Near(f.AtScreen(100, 100), kBackground));
}

// Two white sprites at the same place, tinted red and green: which one shows.
struct SortCase {
    const char* what;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    // The expected winner. Equal layer, order and z fall back to creation order, so it matters
    // that the test creates A before B.
    bool greenOnTop;  // B, created second, is tinted green
};

class SpriteSorting : public ::testing::TestWithParam<SortCase> {};

// The sort keys in falling weight are layer, order, z and creation. Both sprites cover the centre
// pixel and use the same white image, so its colour tells which tint was drawn last.
TEST_P(SpriteSorting, DrawsInLayerOrderZOrder) {
    const SortCase& c = GetParam();
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    auto* a = AddSprite(ctx, "Sprites/Test/White", {0, 0, c.zA}, Color(1, 0, 0, 1));
    a->sortingLayerName = c.layerA;
    a->sortingOrder = c.orderA;
    auto* b = AddSprite(ctx, "Sprites/Test/White", {0, 0, c.zB}, Color(0, 1, 0, 1));
    b->sortingLayerName = c.layerB;
    b->sortingOrder = c.orderB;
    PixelImage f = Frame(ctx, *backend);
    Rgba centre = f.AtScreen(100, 100);
    EXPECT_TRUE(Near(centre, c.greenOnTop ? kGreen : kRed)) << c.what << " " << Describe(centre);
}

// Each case makes one key decide. RZUILayer with order -5 beats Default with order 100, so layers
// are compared first. A smaller z is nearer: -1 covers 3. The unknown layer wins by its order 1
// against 0, as it would within Default.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteSorting,
    ::testing::Values(SortCase{"higher order on top", "Default", 1, 0, "Default", 0, 0, false},
                      SortCase{"lower order below", "Default", 0, 0, "Default", 1, 0, true},
                      SortCase{"later layer beats order", "RZUILayer", -5, 0, "Default", 100, 0, false},
                      SortCase{"later layer of B", "Default", 100, 0, "RZUILayer", -5, 0, true},
                      SortCase{"unknown layer draws as Default", "Nowhere", 1, 0, "Default", 0, 0, false},
                      SortCase{"nearer z on top", "Default", 0, -1, "Default", 0, 3, false},
                      SortCase{"farther z below", "Default", 0, 3, "Default", 0, -1, true},
                      SortCase{"ties keep creation order", "Default", 0, 0, "Default", 0, 0, true}));

// The quadrants image: top-left red, top-right green, bottom-left blue,
// bottom-right yellow; drawn 2 x 2 units at the origin (pixels 80..120).
struct FlipCase {
    const char* what;
    bool flipX, flipY;
    float rotation;
    // The colour expected in the upper left quarter of the screen picture, after flipping and
    // turning.
    Rgba upperLeft;
};

class SpriteFlips : public ::testing::TestWithParam<FlipCase> {};

// The picture covers 80..120, so its upper left quadrant is 80..100 by 100..120 and (90, 110) is
// the middle of it. One probe is enough, since each quadrant has its own colour. The second probe,
// 10 pixels left of the picture, catches one drawn too large.
TEST_P(SpriteFlips, MirrorAndRotateThePicture) {
    const FlipCase& c = GetParam();
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    auto* r = AddSprite(ctx, "Sprites/Test/Quadrants");
    r->GetTransform()->SetLocalScale({2, 2, 1});
    r->GetTransform()->SetLocalRotation(c.rotation);
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    PixelImage f = Frame(ctx, *backend);
    Rgba ul = f.AtScreen(90, 110);
    EXPECT_TRUE(Near(ul, c.upperLeft)) << c.what << " " << Describe(ul);
    EXPECT_TRUE(Near(f.AtScreen(70, 100), kBackground)) << c.what;
}

// Positive rotation is anticlockwise: a quarter turn carries the top-right quadrant to the top
// left, hence green. Half a turn brings the bottom-right one there, hence yellow, the same as
// flipping both ways.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteFlips,
                         ::testing::Values(FlipCase{"as drawn", false, false, 0, kRed},
                                           FlipCase{"flip x", true, false, 0, kGreen},
                                           FlipCase{"flip y", false, true, 0, kBlue},
                                           FlipCase{"flip both", true, true, 0, kYellow},
                                           FlipCase{"turned 180", false, false, 180, kYellow},
                                           FlipCase{"turned 90 anticlockwise", false, false, 90, kGreen}));

struct TintCase {
    const char* what;
    Color color;
    Rgba expected;
};

class SpriteTint : public ::testing::TestWithParam<TintCase> {};

// The tint multiplies the image's colour channel by channel, then alpha mixes the result with the
// background. The wider tolerance of 4 leaves room for rounding in both steps.
TEST_P(SpriteTint, ColourMultipliesAndAlphaBlendsOverTheBackground) {
    const TintCase& c = GetParam();
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Test/Red", {}, c.color);
    PixelImage f = Frame(ctx, *backend);
    EXPECT_TRUE(Near(f.AtScreen(100, 100), c.expected, 4)) << c.what << " " << Describe(f.AtScreen(100, 100));
}

// Half red is 255 * 0.5, rounded to 128. At alpha 0.5 red gives 127.5 plus half of a background
// channel of about 51, together 153, while green and blue get the background's half alone, 25.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteTint,
                         ::testing::Values(TintCase{"opaque", {1, 1, 1, 1}, kRed},
                                           TintCase{"half red", {0.5f, 1, 1, 1}, {128, 0, 0, 255}},
                                           TintCase{"half transparent", {1, 1, 1, 0.5f}, {153, 25, 25, 255}},
                                           TintCase{"invisible", {1, 1, 1, 0}, kBackground}));

// Several sprites share one image file here, so each must show its own part of it. At 20 pixels a
// unit the magenta one is centred at 100 - 40 = 60 and the green bar at height 100 - 60 = 40.
TEST(SpriteDrawing, AtlasSpritesDrawTheirOwnRectangle) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Test/Atlas#magenta", {-2, 0, 0});
    AddSprite(ctx, "Sprites/Test/Atlas#cyan", {2, 0, 0});  // pivot at its bottom-left
    AddSprite(ctx, "Sprites/Test/GreenBar", {0, -3, 0});     // an SVG
    PixelImage f = Frame(ctx, *backend);
    EXPECT_TRUE(Near(f.AtScreen(60, 100), {255, 0, 255, 255})) << Describe(f.AtScreen(60, 100));
    // With its pivot at the bottom left, the cyan sprite grows right and up from (140, 100). So
    // (150, 110) lies on it, and (140, 90), below the pivot, must be background.
    EXPECT_TRUE(Near(f.AtScreen(150, 110), {0, 255, 255, 255})) << Describe(f.AtScreen(150, 110));
    EXPECT_TRUE(Near(f.AtScreen(140, 90), kBackground));
    EXPECT_TRUE(Near(f.AtScreen(100, 40), kGreen)) << Describe(f.AtScreen(100, 40));
}

// Three separate ways to hide a sprite, one per position: a disabled renderer at pixel 40, an
// inactive object at 100 and a culled layer at 160.
TEST(SpriteDrawing, HiddenRenderersAndObjectsAreNotDrawn) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Test/Red", {-3, 0, 0})->SetEnabled(false);
    AddSprite(ctx, "Sprites/Test/Red", {0, 0, 0})->Owner()->SetActive(false);
    auto* culled = AddSprite(ctx, "Sprites/Test/Red", {3, 0, 0});
    culled->Owner()->SetLayer(5);
    // Clears bit 5 and leaves the other bits set, so the camera skips layer 5 and still shows the
    // rest.
    Camera::Main()->cullingMask = ~(1 << 5);
    PixelImage f = Frame(ctx, *backend);
    for (int x : {40, 100, 160}) EXPECT_TRUE(Near(f.AtScreen(x, 100), kBackground)) << x;
}

TEST(SpriteDrawing, AnImageThatCannotBeReadIsLoggedOnceAndSkipped) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    // Built by hand so that it passes for a complete sprite, with a rectangle and an image size.
    // Its file exists but holds JSON, so the failure comes when the picture is decoded for
    // drawing.
    auto broken = std::make_shared<Sprite>();
    broken->imageFile = std::filesystem::path(ESCAPE_ASSETS_DIR) / "Resources/Sprites/Test/Atlas.json";
    broken->rect = Rect(0, 0, 100, 100);
    broken->imageWidth = broken->imageHeight = 100;
    auto* r = ctx.CreateObject("Broken")->AddComponent<SpriteRenderer>();
    r->sprite = broken;
    LogCapture log;
    PixelImage f = Frame(ctx, *backend);
    // The second frame meets the same broken file again. Without a memory of the failure it would
    // log a second line, and a running game would log one every frame.
    Frame(ctx, *backend);
    EXPECT_TRUE(Near(f.AtScreen(100, 100), kBackground));
    size_t mentions = 0;
    // The comparison adds 1 for each line that names the file, so this counts lines, not
    // occurrences.
    for (const auto& line : log.Lines()) mentions += line.text.find("Atlas.json") != std::string::npos;
    EXPECT_EQ(mentions, 1u);
}

// Without a camera there is neither a background colour nor a view, so the frame is plain black
// and the sprite is missing too.
TEST(SpriteDrawing, NoCameraDrawsBlack) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddSprite(ctx, "Sprites/Test/Red");
    PixelImage f = Frame(ctx, *backend);
    EXPECT_TRUE(Near(f.AtScreen(100, 100), {0, 0, 0, 255}));
}

// The centre is a fraction of the screen, so (0.25, 0.5) is pixel (50, 100). The clear circle
// reaches 60 pixels: the probe at x = 95 is 45 away and stays white, the one at 125 is 75 away and
// is black. The white background makes any darkening visible.
TEST(SpriteDrawing, TheVignetteDarkensAroundItsCentre) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    Camera* cam = AddCamera(ctx, Color(1, 1, 1, 1));
    auto* v = cam->Owner()->AddComponent<CameraVignette>();
    v->intensity = 1.2f;  // a clear circle of 0.3 screen heights (60 pixels)
    v->center = {0.25f, 0.5f};
    PixelImage f = Frame(ctx, *backend);
    EXPECT_TRUE(Near(f.AtScreen(50, 100), {255, 255, 255, 255}, 6)) << Describe(f.AtScreen(50, 100));
    EXPECT_TRUE(Near(f.AtScreen(95, 100), {255, 255, 255, 255}, 6)) << Describe(f.AtScreen(95, 100));
    EXPECT_TRUE(Near(f.AtScreen(125, 100), {0, 0, 0, 255}, 6)) << Describe(f.AtScreen(125, 100));
    EXPECT_TRUE(Near(f.AtScreen(195, 195), {0, 0, 0, 255}, 6)) << Describe(f.AtScreen(195, 195));
    v->SetEnabled(false);
    f = Frame(ctx, *backend);
    EXPECT_TRUE(Near(f.AtScreen(195, 195), {255, 255, 255, 255}));
}

// The screen is wider than high, so swapped sides would show. PNG is lossless, so the file read
// back must equal the captured frame byte for byte, without a tolerance.
TEST(Frames, PngFilesHoldWhatTheFrameShowed) {
    escape::RunContext ctx(DrawOptions(120, 80));
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Test/Quadrants", {1, 0, 0});
    PixelImage f = Frame(ctx, *backend);
    escape::testing::TempFolder folder{"escape-frame"};
    ASSERT_TRUE(backend->SaveFrame(ctx, folder / "shot.png"));
    auto png = LoadImageFile(folder / "shot.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 120);
    EXPECT_EQ(png->height, 80);
    EXPECT_EQ(png->rgba, f.rgba);
}

// Each round builds a fresh run and backend, so nothing can carry over from the first. Fractional
// positions, a 33 degree turn and translucency bring in rounding and blending, and the bytes must
// still be equal.
TEST(Frames, TheSameSceneGivesTheSameFrameEveryRun) {
    std::vector<PixelImage> frames;
    for (int runIndex = 0; runIndex < 2; ++runIndex) {
        escape::RunContext ctx(DrawOptions());
        auto backend = OpenDrawingBackend(ctx);
        AddCamera(ctx);
        auto* r = AddSprite(ctx, "Sprites/Test/Quadrants", {0.3f, -0.7f, 0}, Color(1, 1, 1, 0.7f));
        r->GetTransform()->SetLocalRotation(33);
        AddSprite(ctx, "Sprites/Test/Atlas#cyan", {-1, 0, 0});
        frames.push_back(Frame(ctx, *backend));
    }
    EXPECT_EQ(frames[0].rgba, frames[1].rgba);
}

TEST(Frames, ASceneThatStaysShowsTheSameFrameFromItsSecondFrameOn) {
    // From the second frame at one size, a scaled sprite is drawn from a copy
    // kept at that size: it must show exactly what scaling every frame showed,
    // tints, flips, soft edges and translucency included.
    escape::RunContext ctx(DrawOptions(540, 960));
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Sample/Wall", {0, 1.75f, 0});
    auto* tinted = AddSprite(ctx, "Sprites/Test/Quadrants", {0.3f, -0.7f, 0}, Color(1, 0.8f, 0.6f, 0.7f));
    tinted->GetTransform()->SetLocalScale({3.3f, 2.1f, 1});
    tinted->flipX = true;
    auto* mirrored = AddSprite(ctx, "Sprites/Sample/Door", {-1, -2, 0});
    mirrored->flipY = true;
    AddSprite(ctx, "Sprites/Test/Atlas#cyan", {-1, 0, 0});
    // The first frame scales the sprites directly, and later ones may use the kept copies. So the
    // first and third are compared with a tolerance of 2, but the second and third must match
    // exactly.
    PixelImage first = Frame(ctx, *backend);
    PixelImage second = Frame(ctx, *backend);
    PixelImage third = Frame(ctx, *backend);
    // The loop below reads both frames with the first one's width and height, so their sizes have
    // to agree first.
    ASSERT_EQ(first.rgba.size(), third.rgba.size());
    // Mismatches are counted and reported once; a check per pixel could print up to 540 * 960 =
    // 518400 failures.
    int differing = 0;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            if (!Near(first.At(x, y), third.At(x, y), 2)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels that changed though the scene did not";
    EXPECT_EQ(second.rgba, third.rgba);
}

// The size changes after the backend was opened, so the surface must be remade. The height sets
// the scale: the sprite is 10 pixels wide around (150, 50), covering 145..155, and x = 160 lies 5
// pixels outside.
TEST(Frames, TheSurfaceFollowsTheScreenSize) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    AddSprite(ctx, "Sprites/Test/Red");
    ctx.GetScreen().SetSize(300, 100);  // 10 units over 100 pixels: 10 pixels per unit
    PixelImage f = Frame(ctx, *backend);
    EXPECT_EQ(f.width, 300);
    EXPECT_EQ(f.height, 100);
    EXPECT_TRUE(Near(f.AtScreen(150, 50), kRed));
    EXPECT_TRUE(Near(f.AtScreen(160, 50), kBackground)) << Describe(f.AtScreen(160, 50));
}

// This backend is opened with just the headless option, not through the drawing helper. Stepping
// and presenting must still work, while capturing and saving report failure and leave no file
// behind.
TEST(Frames, WithoutDrawingThereIsNoFrame) {
    escape::RunContext ctx(DrawOptions());
    BackendOptions options;
    options.headless = true;
    auto backend = CreateBackend(options);
    ASSERT_TRUE(backend->Open(ctx));
    ctx.Step();
    backend->Present(ctx);
    LogCapture log;
    EXPECT_FALSE(backend->CaptureFrame(ctx));
    EXPECT_FALSE(backend->SaveFrame(ctx, std::filesystem::temp_directory_path() / "escape-never.png"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "escape-never.png"));
}

// Sprites magnified far past their image on a phone-sized screen: the case
// that made SDL's software triangles read outside the texture. Each quadrant
// of the picture shows its colour at its centre, turned or not.
struct LargeCase {
    const char* what;
    float scale;     // world units; the screen shows 192 pixels a unit
    float rotation;  // degrees anticlockwise
};

class LargeSprites : public ::testing::TestWithParam<LargeCase> {};

// The expected places are worked out here rather than listed: each quadrant's centre is a quarter
// of the picture's size from the middle along both axes, and is then turned with the sprite.
TEST_P(LargeSprites, ShowEveryQuadrantWhereItBelongs) {
    const LargeCase& c = GetParam();
    escape::RunContext ctx(DrawOptions(1080, 1920));
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    auto* r = AddSprite(ctx, "Sprites/Test/Quadrants");
    r->GetTransform()->SetLocalScale({c.scale, c.scale, 1});
    r->GetTransform()->SetLocalRotation(c.rotation);
    PixelImage f = Frame(ctx, *backend);
    // At scale 6.5 the picture is 6.5 * 192 = 1248 pixels wide and a quarter of that is 312, so
    // unturned red is probed at (540 - 312, 960 + 312) = (228, 1272).
    const float quarter = c.scale * 192 / 4;  // pixels from the centre to a quadrant's centre
    const float turn = c.rotation * 3.14159265f / 180;
    struct Probe {
        float x, y;  // the quadrant's centre before turning, in quarters
        Rgba colour;
    };
    for (Probe p : {Probe{-1, 1, kRed}, Probe{1, 1, kGreen}, Probe{-1, -1, kBlue}, Probe{1, -1, kYellow}}) {
        // The usual anticlockwise turn with y upwards. At 90 degrees red's (-1, 1) becomes (-1,
        // -1), the lower left.
        float x = p.x * std::cos(turn) - p.y * std::sin(turn), y = p.x * std::sin(turn) + p.y * std::cos(turn);
        int sx = static_cast<int>(540 + x * quarter), sy = static_cast<int>(960 + y * quarter);
        // Skips centres off the screen. The cases below keep all four inside: scale 11 reaches 528
        // of the 540 pixels to the side. A scale of 12 would reach 576 and lose probes without
        // failing.
        if (sx < 0 || sx >= 1080 || sy < 0 || sy >= 1920) continue;
        EXPECT_TRUE(Near(f.AtScreen(sx, sy), p.colour)) << c.what << " at " << sx << "," << sy << ": "
                                                        << Describe(f.AtScreen(sx, sy));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LargeSprites,
                         ::testing::Values(LargeCase{"over 1248 pixels", 6.5f, 0},
                                           LargeCase{"past the screen's width", 9, 0},
                                           LargeCase{"turned a little", 6.5f, 30},
                                           LargeCase{"taller than the screen", 11, 90}));

}  // namespace
}  // namespace escape
