// The UI canvas drawn over the scene: images (simple, sliced, override
// sprites, grey mode, colour) and texts (Latin and Chinese, alignment), in
// hierarchy order.
#include <gtest/gtest.h>

#include "engine/backend/frame_drawer.h"
#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/backend/frame_test_support.h"

namespace escape {
namespace {

using namespace escape::testing;

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// A 200 x 200 drawing run with a camera and an empty canvas. A test adds graphics through the
// helpers, calls Draw and probes pixels. The run stays alive between calls to Draw, so a test can
// change something and draw again to see the effect.
class UiDrawing : public ::testing::Test {
protected:
    UiDrawing() : ctx(DrawOptions()) {
        RegisterUiTypes();
        backend = OpenDrawingBackend(ctx);
        camera = AddCamera(ctx);
        SceneObject* o = ctx.CreateObject("Canvas", /*rect=*/true);
        canvas = o->AddComponent<Canvas>();
    }

    // A rect child centred at `centre` (pixels from the screen centre) of the given size.
    SceneObject* AddRect(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = ctx.CreateObject(name, /*rect=*/true);
        // Without a parent the rect goes directly under the canvas. With one, the position counts
        // from the parent's centre instead of the screen's.
        o->SetParent(parent ? parent : canvas->Owner(), false);
        RectTransform* r = o->GetRectTransform();
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return o;
    }
    Image* AddImage(const char* name, const char* sprite, Vec2 centre, Vec2 size, Color color = Color::White(),
                    SceneObject* parent = nullptr) {
        auto* image = AddRect(name, centre, size, parent)->AddComponent<Image>();
        // A null name leaves the image without a sprite, and it is then drawn as a rectangle of
        // its plain colour.
        if (sprite) image->sprite = ctx.GetResources().Load<Sprite>(sprite);
        image->color = color;
        return image;
    }
    Text* AddText(const char* name, const char* text, Vec2 centre, Vec2 size, int fontSize) {
        auto* t = AddRect(name, centre, size)->AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        // Black, so that InkIn can tell the glyphs from a white image laid behind them.
        t->color = Color::Black();
        return t;
    }
    PixelImage Draw() { return Frame(ctx, *backend); }

    // Pixels darker than mid-grey inside a screen rectangle, and their bounding box.
    struct Ink {
        int count = 0;
        // The limits start inside out, so the first dark pixel replaces all four. If none is found
        // the minimum stays above the maximum, which is why tests check the count before they
        // trust the box.
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    };
    // Covers the rectangle from its lower left corner up to, but not including, its far edges.
    // Screen y grows upwards, so maxY is the top of the ink.
    static Ink InkIn(const PixelImage& f, Rect r) {
        Ink ink;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                Rgba c = f.AtScreen(x, y);
                // The sum stays below 384 when the average channel is under 128. The scene's
                // background is dark as well and would count as ink, so tests that measure text
                // first cover the screen with white paper.
                if (c.r + c.g + c.b < 3 * 128) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxY = std::max(ink.maxY, y);
                }
            }
        }
        return ink;
    }

    // The run is declared before the backend, so it is built first and destroyed last. The backend
    // is opened on it and goes away while it still exists.
    escape::RunContext ctx;
    std::unique_ptr<Backend> backend;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

// The probes sit where pictures overlap: (95, 100) on the sprite and blue, (105, 105) on blue and
// the white sibling, (110, 100) on that sibling and its 4-pixel child at 108..112.
TEST_F(UiDrawing, ImagesLieOverTheSceneInHierarchyOrder) {
    AddSprite(ctx, "Sprites/Test/Red");  // pixels 90..110
    AddImage("Blue", "Sprites/Test/White", {-10, 0}, {40, 40}, Color(0, 0, 1, 1));  // 70..110
    SceneObject* on = AddImage("Top", "Sprites/Test/White", {10, 0}, {20, 20})->Owner();  // 100..120, later sibling
    AddImage("Child", nullptr, {0, 0}, {4, 4}, Color(0, 0, 0, 1), on);  // no sprite: a plain colour
    PixelImage f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(95, 100), kBlue)) << "the UI covers the sprite " << Describe(f.AtScreen(95, 100));
    EXPECT_TRUE(Near(f.AtScreen(105, 105), kWhite)) << "a later sibling is on top";
    EXPECT_TRUE(Near(f.AtScreen(110, 100), kBlack)) << "a child is on top of its parent";
    EXPECT_TRUE(Near(f.AtScreen(60, 100), kBackground));
    EXPECT_TRUE(Near(f.AtScreen(100, 130), kBackground));
}

TEST_F(UiDrawing, InactiveAndDisabledGraphicsAreNotDrawn) {
    AddImage("Off", "Sprites/Test/White", {-50, 0}, {20, 20})->SetEnabled(false);
    AddImage("Hidden", "Sprites/Test/White", {0, 0}, {20, 20})->Owner()->SetActive(false);
    // Fully transparent rather than switched off: it may be drawn, but must leave the background
    // as it was.
    AddImage("Clear", "Sprites/Test/White", {50, 0}, {20, 20}, Color(1, 1, 1, 0));
    PixelImage f = Draw();
    for (int x : {50, 100, 150}) EXPECT_TRUE(Near(f.AtScreen(x, 100), kBackground)) << x;
    canvas->SetEnabled(false);
    // Added while the canvas is already disabled, at pixel (100, 150), which nothing has covered
    // before. A background pixel there shows that the canvas's state holds for new children too.
    AddImage("Later", "Sprites/Test/White", {0, 50}, {20, 20});
    f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(100, 150), kBackground)) << "a disabled canvas draws nothing";
}

// Grey mode replaces a colour by its brightness with the usual weights: pure red gives 0.299 *
// 255, about 76, and pure blue 0.114 * 255, about 29. The blue comes from the tint alone, so
// greying has to follow tinting.
TEST_F(UiDrawing, OverrideSpriteGreyModeAndTint) {
    Image* over = AddImage("Override", "Sprites/Test/Red", {-60, 0}, {20, 20});
    // The image keeps its red sprite, but the override is the one shown, hence white at pixel 40.
    over->overrideSprite = ctx.GetResources().Load<Sprite>("Sprites/Test/White");
    Image* grey = AddImage("Grey", "Sprites/Test/Red", {0, 0}, {20, 20});
    grey->GetOrCreateMaterial()->SetGreyMode(true);
    AddImage("Tinted", "Sprites/Test/White", {60, 0}, {20, 20}, Color(1, 0, 0, 0.5f));
    Image* greyTint = AddImage("GreyTint", nullptr, {0, 60}, {20, 20}, Color(0, 0, 1, 1));
    greyTint->GetOrCreateMaterial()->SetGreyMode(true);
    PixelImage f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(100, 160), {29, 29, 29, 255})) << "a tint is greyed too " << Describe(f.AtScreen(100, 160));
    EXPECT_TRUE(Near(f.AtScreen(40, 100), kWhite)) << Describe(f.AtScreen(40, 100));
    EXPECT_TRUE(Near(f.AtScreen(100, 100), {76, 76, 76, 255})) << Describe(f.AtScreen(100, 100));
    // Half of red over a background channel of about 51: 127.5 + 25.5 = 153 in red, and about 25
    // in the others.
    EXPECT_TRUE(Near(f.AtScreen(160, 100), {153, 25, 25, 255}, 4)) << Describe(f.AtScreen(160, 100));
    grey->GetOrCreateMaterial()->SetGreyMode(false);
    f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(100, 100), kRed)) << "grey mode switches back";
}

// The frame sprite: 30 x 30 pixels, a 10-pixel black border around white.
struct SliceCase {
    Image::Type type;
    bool fillCenter;
    int probeInset;  // pixels from the left edge of the 100-pixel image
    Rgba expected;
};

class ImageTypes : public UiDrawing, public ::testing::WithParamInterface<SliceCase> {};

// The image covers 50..150 both ways. The probe's height of 45 is clear of the horizontal borders
// in every mode: offset 15 in the second row of tiles, between the 10-pixel borders when sliced,
// between 33 and 67 when stretched. So the inset from the left alone decides the colour.
TEST_P(ImageTypes, SlicesAndTilesKeepTheSpritesPixelSize) {
    const SliceCase& c = GetParam();
    Image* image = AddImage("Frame", "Sprites/Test/Frame", {0, 0}, {100, 100});
    image->type = c.type;
    image->fillCenter = c.fillCenter;
    PixelImage f = Draw();
    Rgba at = f.AtScreen(50 + c.probeInset, 95);  // 45 pixels above the image's bottom
    EXPECT_TRUE(Near(at, c.expected, 8)) << static_cast<int>(c.type) << " at " << c.probeInset << " " << Describe(at);
}

// Inset 20 separates the modes: sliced keeps the border at 10 pixels and shows white, while simple
// stretches the sprite by 100 / 30, so the border is 33 pixels wide and still black. Inset 35 is 5
// pixels into the second tile, on its border. Without the centre, the scene shows through.
INSTANTIATE_TEST_SUITE_P(Cases, ImageTypes,
                         ::testing::Values(SliceCase{Image::Type::Tiled, true, 5, kBlack},    // tile 1: 0..30
                                           SliceCase{Image::Type::Tiled, true, 15, kWhite},
                                           SliceCase{Image::Type::Tiled, true, 35, kBlack},   // tile 2: 30..60
                                           SliceCase{Image::Type::Tiled, true, 45, kWhite},
                                           SliceCase{Image::Type::Sliced, true, 5, kBlack},
                                           SliceCase{Image::Type::Sliced, true, 20, kWhite},
                                           SliceCase{Image::Type::Sliced, true, 95, kBlack},
                                           SliceCase{Image::Type::Sliced, false, 50, kBackground},
                                           SliceCase{Image::Type::Simple, true, 20, kBlack},
                                           SliceCase{Image::Type::Simple, true, 50, kWhite}));

TEST_F(UiDrawing, LatinAndChineseTextsLeaveInk) {
    AddImage("Paper", "Sprites/Test/White", {0, 0}, {200, 200});
    AddText("Latin", "Hello", {0, 50}, {200, 60}, 30);
    AddText("Chinese", "你好世界", {0, -50}, {200, 60}, 30);
    Text* empty = AddText("Empty", "", {0, 0}, {200, 20}, 30);
    (void)empty;
    PixelImage f = Draw();
    // The text box is centred 50 pixels above the middle and 60 high, so it covers 120..180; the
    // Chinese one covers 20..80. The two regions do not touch, so neither text's ink is counted
    // for the other.
    Ink latin = InkIn(f, Rect(0, 120, 200, 60));
    Ink chinese = InkIn(f, Rect(0, 20, 200, 60));
    EXPECT_GT(latin.count, 100);
    EXPECT_GT(chinese.count, 200) << "Chinese glyphs come from the fallback font";
    // Four square characters at 30 pixels: about 120 pixels wide.
    EXPECT_GT(chinese.maxX - chinese.minX, 90);
    // Lies within the empty text's box at 90..110, so it also shows that an empty text leaves the
    // paper white.
    EXPECT_TRUE(Near(f.AtScreen(190, 100), kWhite));
}

// Both texts have the same word, size and box, so a difference in ink comes from the style. Bold
// has to leave more than a fifth more dark pixels, not just a few from antialiasing.
TEST_F(UiDrawing, BoldTextsAreHeavier) {
    AddImage("Paper", "Sprites/Test/White", {0, 0}, {200, 200});
    AddText("Normal", "Heavy", {0, 50}, {200, 60}, 30);
    AddText("Bold", "Heavy", {0, -50}, {200, 60}, 30)->fontStyle = FontStyle::Bold;
    PixelImage f = Draw();
    int normal = InkIn(f, Rect(0, 120, 200, 60)).count, bold = InkIn(f, Rect(0, 20, 200, 60)).count;
    EXPECT_GT(normal, 100);
    EXPECT_GT(bold, normal * 6 / 5);
}

struct AlignCase {
    TextAnchor anchor;
    // False is checked as strictly as true: a centred text must stay away from all four edges.
    bool left, right, top, bottom;  // which edges the ink sits near
};

class TextAlignment : public UiDrawing, public ::testing::WithParamInterface<AlignCase> {};

// Near means within 30 pixels of the box: ink starting below 50 is at the left or bottom, ink
// reaching past 150 is at the right or top. Two letters of size 20 are too small to reach opposite
// edges at once.
TEST_P(TextAlignment, PlacesTheTextInItsRectangle) {
    const AlignCase& c = GetParam();
    AddImage("Paper", "Sprites/Test/White", {0, 0}, {200, 200});
    Text* t = AddText("T", "ab", {0, 0}, {160, 160}, 20);  // the box spans 20..180
    t->alignment = c.anchor;
    PixelImage f = Draw();
    Ink ink = InkIn(f, Rect(0, 0, 200, 200));
    ASSERT_GT(ink.count, 10);
    EXPECT_EQ(ink.minX < 50, c.left) << ink.minX;
    EXPECT_EQ(ink.maxX > 150, c.right) << ink.maxX;
    EXPECT_EQ(ink.maxY > 150, c.top) << ink.maxY;
    EXPECT_EQ(ink.minY < 50, c.bottom) << ink.minY;
    EXPECT_GE(ink.minX, 20);
    EXPECT_LE(ink.maxX, 180);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, true, false, true, false},
                                           AlignCase{TextAnchor::MiddleCenter, false, false, false, false},
                                           AlignCase{TextAnchor::LowerRight, false, true, false, true},
                                           AlignCase{TextAnchor::UpperRight, false, true, true, false}));

// The box is centred at (100, 140) and is 100 x 40, so it covers 50..150 by 120..160. Ten words do
// not fit there. First the ink must stay inside, then overflow lets the remaining lines run below,
// past 110.
TEST_F(UiDrawing, LongTextsWrapAndTruncateInTheirBox) {
    AddImage("Paper", "Sprites/Test/White", {0, 0}, {200, 200});
    Text* t = AddText("T", "one two three four five six seven eight nine ten", {0, 40}, {100, 40}, 16);
    PixelImage f = Draw();
    Ink ink = InkIn(f, Rect(0, 0, 200, 200));
    ASSERT_GT(ink.count, 10);
    EXPECT_GE(ink.minX, 50);
    EXPECT_LE(ink.maxX, 150) << "wrapped at the box's width";
    EXPECT_GE(ink.minY, 120) << "lines past the box's bottom are left out";
    t->verticalOverflow = VerticalWrapMode::Overflow;
    f = Draw();
    EXPECT_LT(InkIn(f, Rect(0, 0, 200, 200)).minY, 110) << "with overflow, every line shows";
}

// Mirrors a graphic left to right, as a UI mirroring component does.
class MirrorX : public Component, public IMeshModifier {
public:
    void ModifyVertices(std::vector<UIVertex>& verts) override {
        // Negating x mirrors around zero. The test's image is centred, so its picture stays in
        // place and swaps its left and right halves.
        for (auto& v : verts) v.position.x = -v.position.x;
    }
};

TEST_F(UiDrawing, MeshModifiersChangeTheVertices) {
    Image* image = AddImage("Mirrored", "Sprites/Test/Quadrants", {0, 0}, {40, 40});  // 80..120
    PixelImage plain = Draw();
    EXPECT_TRUE(Near(plain.AtScreen(90, 110), kRed)) << Describe(plain.AtScreen(90, 110));
    // The modifier arrives after a frame has been drawn, so the mesh must be built anew with it.
    // Mirroring puts the top-right green quadrant at (90, 110), where red was, and disabling it
    // must bring red back.
    auto* mirror = image->Owner()->AddComponent<MirrorX>();
    PixelImage mirrored = Draw();
    EXPECT_TRUE(Near(mirrored.AtScreen(90, 110), {0, 255, 0, 255})) << Describe(mirrored.AtScreen(90, 110));
    mirror->SetEnabled(false);
    EXPECT_TRUE(Near(Draw().AtScreen(90, 110), kRed)) << "a disabled modifier leaves the mesh alone";
}

// Pulls the top-right corner of every quad outwards: no longer a rectangle.
class PullCorner : public Component, public IMeshModifier {
public:
    void ModifyVertices(std::vector<UIVertex>& verts) override {
        // Vertices come in groups of four, one group per quad, with the top-right corner at index
        // 2. The bound q + 3 skips an incomplete last group instead of writing past the end.
        for (size_t q = 0; q + 3 < verts.size(); q += 4) verts[q + 2].position += Vec3(30, 30, 0);
    }
};

// A suite of its own, because this test needs a phone-sized screen and the fixture opens a
// 200-pixel one. So it also registers the UI types and builds the canvas itself.
TEST(UiDrawingLarge, QuadsThatAreNoRectangleDrawTheirTextureAtAnySize) {
    // A 1200-pixel image bent out of shape goes to the rasteriser in pieces;
    // every quadrant of its picture shows where it belongs.
    escape::RunContext ctx(DrawOptions(1080, 1920));
    RegisterUiTypes();
    auto backend = OpenDrawingBackend(ctx);
    AddCamera(ctx);
    SceneObject* canvasObject = ctx.CreateObject("Canvas", true);
    canvasObject->AddComponent<Canvas>();
    SceneObject* o = ctx.CreateObject("Bent", true);
    o->SetParent(canvasObject, false);
    o->GetRectTransform()->sizeDelta = {1200, 1200};
    o->AddComponent<Image>()->sprite = ctx.GetResources().Load<Sprite>("Sprites/Test/Quadrants");
    o->AddComponent<PullCorner>();
    PixelImage f = Frame(ctx, *backend);
    struct Probe {
        int x, y;
        Rgba colour;
    };
    // The image reaches from -60 to 1140 across and from 360 to 1560 in height. The probes are the
    // middles of its quadrants, 300 pixels from the screen's centre at (540, 960). Pulling a
    // corner by 30 pixels shifts the picture by far less than a quadrant's 600, so the colours
    // still hold.
    for (Probe p : {Probe{240, 1260, kRed}, Probe{840, 1260, {0, 255, 0, 255}}, Probe{240, 660, kBlue},
                    Probe{840, 660, {255, 255, 0, 255}}}) {
        EXPECT_TRUE(Near(f.AtScreen(p.x, p.y), p.colour, 8)) << p.x << "," << p.y << ": " << Describe(f.AtScreen(p.x, p.y));
    }
}

// Stands in for the toolkit's rectangle mask where the toolkit has none yet.
class StandInMask : public Component {};

Component* AddMask(SceneObject& object) {
    if (!ClassRegistry::Global().Find("RectMask2D")) ClassRegistry::Global().Register<StandInMask>("RectMask2D");
    return object.AddComponent("RectMask2D");
}

// The content covers 70..170 across and 50..150 in height, well past both masks, so any clipping
// shows. Pixel 118 is inside the outer mask but outside the inner one, which proves that nested
// masks intersect.
TEST_F(UiDrawing, MasksKeepTheirDescendantsInside) {
    SceneObject* view = AddRect("Viewport", {0, 0}, {40, 40});  // pixels 80..120
    ASSERT_TRUE(AddMask(*view));
    SceneObject* inner = AddRect("Inner", {0, 0}, {30, 30}, view);
    ASSERT_TRUE(AddMask(*inner));  // nested: the intersection, 85..115 here
    AddImage("Content", "Sprites/Test/White", {20, 0}, {100, 100}, Color(0, 0, 1, 1), inner);
    // Comes after the masked objects in hierarchy order, so a clip left switched on would hide it.
    AddImage("After", "Sprites/Test/White", {-70, 0}, {20, 20});  // outside the mask: not clipped
    PixelImage f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(100, 100), kBlue));
    EXPECT_TRUE(Near(f.AtScreen(113, 113), kBlue));
    EXPECT_TRUE(Near(f.AtScreen(118, 100), kBackground)) << "outside the inner mask";
    EXPECT_TRUE(Near(f.AtScreen(150, 100), kBackground)) << "outside both masks";
    EXPECT_TRUE(Near(f.AtScreen(30, 100), kWhite)) << "the clip ends with the masked subtree";
}

// Checks the stripping function directly, without drawing. The known tags go and their content
// stays, but a lone less-than sign and an unknown tag are ordinary text and must survive.
TEST_F(UiDrawing, RichTextTagsAreNotDrawn) {
    EXPECT_EQ(StripRichText("<color=#ff0000>Red</color> and <b>bold</b> <size=20>x</size>"), "Red and bold x");
    EXPECT_EQ(StripRichText("a < b and <unknown> stay"), "a < b and <unknown> stay");
}

// A canvas shown by a camera takes part in the sprites' sorting, by layer first and then by order.
// The red sprite covers 90..110 and the blue image 80..120, so the centre tells which is in front.
TEST_F(UiDrawing, ACanvasShownByACameraSortsWithTheSprites) {
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->SetWorldCamera(camera);
    auto* sprite = AddSprite(ctx, "Sprites/Test/Red");
    AddImage("Blue", "Sprites/Test/White", {0, 0}, {40, 40}, Color(0, 0, 1, 1));
    canvas->sortingLayerName = "Default";
    canvas->sortingOrder = -1;
    PixelImage f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(100, 100), kRed)) << "the sprite is in front " << Describe(f.AtScreen(100, 100));
    // Pixel 85 is on the blue image but beside the sprite, which shows that the canvas is drawn
    // behind it and not missing.
    EXPECT_TRUE(Near(f.AtScreen(85, 100), kBlue));
    canvas->sortingLayerName = "RZUILayer";
    f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(100, 100), kBlue)) << "the UI layer is drawn after Default";
    sprite->sortingLayerName = "RZUILayer";
    // The canvas still has order -1, so the sprite's 0 wins again once both are in the same layer.
    sprite->sortingOrder = 0;
    f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(100, 100), kRed)) << "same layer: the higher order wins";
}

// The scale is 200 / 100 = 2, so the 20-unit image covers 80..120. Without scaling it would end at
// 90, and the probe at 82 would miss it; the one at 77 catches too large a scale.
TEST_F(UiDrawing, TheCanvasScalerScalesImagesAndTexts) {
    auto* scaler = canvas->Owner()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {100, 100};  // twice the size on a 200-pixel screen
    AddImage("Blue", "Sprites/Test/White", {0, 0}, {20, 20}, Color(0, 0, 1, 1));  // 40 pixels
    PixelImage f = Draw();
    EXPECT_TRUE(Near(f.AtScreen(82, 100), kBlue)) << Describe(f.AtScreen(82, 100));
    EXPECT_TRUE(Near(f.AtScreen(77, 100), kBackground));
}

}  // namespace
}  // namespace escape
