// Sprites and atlases from the resource store, over the test art in
// Resources/Sprites/Test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/render/image_sizes.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"

namespace escape {
namespace {

// Points a run at the folder named by the ESCAPE_ASSETS_DIR macro, where the test art lies under
// Resources. Tests here that build a plain RunContext install their own image size probe instead,
// so they need no art on disk.
RunOptions TestOptions() {
    RunOptions o;
    o.assetsDir = ESCAPE_ASSETS_DIR;
    return o;
}

// One resource path and what loading it must give. When loads is false, only path is used: the
// test returns before comparing, so the remaining values are fillers.
struct SpriteCase {
    const char* path;
    bool loads;
    Rect rect;
    float pixelsPerUnit;
    Vec2 pivot;
    SpriteBorder border;
    int imageWidth;
};

class SpriteLoading : public ::testing::TestWithParam<SpriteCase> {};

// The render types are registered before the run loads a Sprite. This body runs once for each row,
// so registration has to stand being repeated within one process.
TEST_P(SpriteLoading, ReadsRectPivotAndScale) {
    RegisterRenderTypes();
    escape::RunContext ctx(TestOptions());
    LogCapture log;
    const SpriteCase& c = GetParam();
    auto sprite = ctx.GetResources().Load<Sprite>(c.path);
    // Stops the test when the outcome differs from the row, so the field checks further down can't
    // dereference a null sprite.
    ASSERT_EQ(sprite != nullptr, c.loads) << c.path;
    if (!c.loads) {
        EXPECT_FALSE(log.Lines().empty()) << "a failed load is logged";
        return;
    }
    EXPECT_EQ(sprite->rect, c.rect);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, c.pixelsPerUnit);
    EXPECT_EQ(sprite->pivot, c.pivot);
    EXPECT_EQ(sprite->border, c.border);
    EXPECT_EQ(sprite->imageWidth, c.imageWidth);
    EXPECT_TRUE(std::filesystem::exists(sprite->imageFile));
}

// A path works with or without its extension, and "#cyan" picks one entry out of an atlas. That
// entry starts at x 32 of a 64-pixel-wide image and carries the atlas's scale of 32 pixels per
// unit, where the plain images have 100. The last four rows must fail: an entry the atlas lacks, a
// missing file, a folder, and a path that climbs out with ".." even though it leads back to art
// that loads under its proper path.
INSTANTIATE_TEST_SUITE_P(
    Paths, SpriteLoading,
    ::testing::Values(SpriteCase{"Sprites/Test/Red", true, {0, 0, 100, 100}, 100, {0.5f, 0.5f}, {}, 100},
                      SpriteCase{"Sprites/Test/Red.png", true, {0, 0, 100, 100}, 100, {0.5f, 0.5f}, {}, 100},
                      SpriteCase{"Sprites/Test/GreenBar", true, {0, 0, 80, 40}, 100, {0.5f, 0.5f}, {}, 80},
                      SpriteCase{"Sprites/Test/Atlas#cyan", true, {32, 0, 32, 32}, 32, {0, 0}, {}, 64},
                      SpriteCase{"Sprites/Test/Atlas#magenta", true, {0, 0, 32, 32}, 32, {0.5f, 0.5f}, {}, 64},
                      SpriteCase{"Sprites/Test/Frame", true, {0, 0, 30, 30}, 100, {0.5f, 0.5f}, {10, 10, 10, 10}, 30},
                      SpriteCase{"Sprites/Test/Atlas#nothing", false, {}, 0, {}, {}, 0},
                      SpriteCase{"Sprites/Test/Missing", false, {}, 0, {}, {}, 0},
                      SpriteCase{"Sprites/Test", false, {}, 0, {}, {}, 0},
                      SpriteCase{"../Resources/Sprites/Test/Red", false, {}, 0, {}, {}, 0}));

TEST(SpriteSize, WorldSizeAndBoundsFollowPixelsPerUnitAndPivot) {
    RegisterRenderTypes();
    escape::RunContext ctx(TestOptions());
    auto cyan = ctx.GetResources().Load<Sprite>("Sprites/Test/Atlas#cyan");
    ASSERT_TRUE(cyan);
    // The entry is 32 pixels wide at 32 pixels per unit, hence one world unit.
    EXPECT_EQ(cyan->Size(), Vec2(1, 1));
    EXPECT_EQ(cyan->LocalBounds(), Rect(0, 0, 1, 1));  // pivot at the bottom-left
    auto red = ctx.GetResources().Load<Sprite>("Sprites/Test/Red");
    ASSERT_TRUE(red);
    // Red is 100 pixels at 100 per unit, also one unit, but its centred pivot puts the lower
    // corner at minus half the size.
    EXPECT_EQ(red->LocalBounds(), Rect(-0.5f, -0.5f, 1, 1));
    // The atlas is one resource: its sprites are shared, not copied.
    auto atlas = ctx.GetResources().Load<SpriteAtlas>("Sprites/Test/Atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("cyan"), cyan);
}

// Atlas entries that are wrong are left out, each logged with the file and entry.
TEST(SpriteAtlasJson, BadEntriesAreLoggedAndLeftOut) {
    escape::RunContext ctx;
    // Every image reports 64 by 32 pixels, so atlas.png need not exist. This size is also the
    // limit for the entries' rects: "wide" runs from x 40 to 72 and is refused.
    ctx.Service<ImageSizes>().SetProbe([](const std::filesystem::path&) { return ImageSize{64, 32}; });
    // The message is a piece of the log text expected for a refused entry, and null for one that
    // is kept. The nameless entry can only be reported by its index, counted from zero. The second
    // "ok" is refused though its own rect is fine, because the first has taken the name. The
    // "border" entry fails as its two 5s make 10 in a rect of 8 pixels.
    struct Entry {
        const char* json;
        bool kept;
        const char* message;
    } entries[] = {
        {R"({"name":"ok","rect":[0,0,32,32]})", true, nullptr},
        {R"({"rect":[0,0,8,8]})", false, "sprites[1]"},
        {R"({"name":"wide","rect":[40,0,32,32]})", false, "not inside"},
        {R"({"name":"empty","rect":[0,0,0,8]})", false, "not inside"},
        {R"({"name":"ok","rect":[0,0,8,8]})", false, "used twice"},
        {R"({"name":"border","rect":[0,0,8,8],"border":[5,0,5,0]})", false, "border"},
        {R"({"name":"pivot","rect":[0,0,8,8],"pivot":"middle"})", false, "pivot"},
        {R"({"name":"sliced","rect":[0,0,16,16],"border":[4,4,4,4]})", true, nullptr},
    };
    // Entries go in by table order, so "sprites[1]" means the second row; a row inserted above it
    // would shift that index.
    nlohmann::json doc = {{"image", "atlas.png"}, {"sprites", nlohmann::json::array()}};
    for (const auto& e : entries) doc["sprites"].push_back(nlohmann::json::parse(e.json));
    LogCapture log;
    auto atlas = SpriteAtlas::FromJson(doc, "Atlases/Test.json");
    ASSERT_TRUE(atlas);
    size_t kept = 0;
    for (const auto& e : entries) {
        if (e.kept) ++kept;
        if (e.message) {
            EXPECT_TRUE(log.Contains(e.message)) << e.json;
        }
    }
    EXPECT_EQ(atlas->SpriteCount(), kept);
    EXPECT_TRUE(log.Contains("Atlases/Test.json"));
    // This entry comes last, after six refused ones, so finding it shows that reading goes on past
    // bad entries.
    ASSERT_TRUE(atlas->GetSprite("sliced"));
    EXPECT_EQ(atlas->GetSprite("sliced")->border, (SpriteBorder{4, 4, 4, 4}));
}

TEST(SpriteAtlasJson, UnusableDocumentsFail) {
    escape::RunContext ctx;
    ctx.Service<ImageSizes>().SetProbe([](const std::filesystem::path&) { return ImageSize{64, 32}; });
    // Faults in the document itself give no atlas at all, unlike a bad entry. In order: not an
    // object, no sprite list, a list of the wrong type, an image path leading out of the folder,
    // and a scale of zero, which could not divide pixels into units.
    const char* documents[] = {
        R"([])",
        R"({"image":"a.png"})",
        R"({"image":"a.png","sprites":{}})",
        R"({"image":"../secret.png","sprites":[]})",
        R"({"image":"a.png","pixelsPerUnit":0,"sprites":[]})",
    };
    for (const char* d : documents) {
        // A fresh capture for each document, so a message logged for an earlier one can't satisfy
        // the check.
        LogCapture log;
        EXPECT_EQ(SpriteAtlas::FromJson(nlohmann::json::parse(d), "A.json"), nullptr) << d;
        EXPECT_TRUE(log.Contains("A.json")) << d;
    }
}

// Reads the real files' headers without a run. A file of another kind and a file that isn't there
// give the same empty result.
TEST(ImageSizeProbe, ReadsPngAndSvgHeadersAndRefusesOthers) {
    const std::filesystem::path dir = std::filesystem::path(ESCAPE_ASSETS_DIR) / "Resources/Sprites/Test";
    EXPECT_EQ(ImageSizes::ProbeHeader(dir / "Red.png"), (ImageSize{100, 100}));
    EXPECT_EQ(ImageSizes::ProbeHeader(dir / "Atlas.png"), (ImageSize{64, 32}));
    EXPECT_EQ(ImageSizes::ProbeHeader(dir / "GreenBar.svg"), (ImageSize{80, 40}));
    EXPECT_EQ(ImageSizes::ProbeHeader(dir / "Atlas.json"), std::nullopt);
    EXPECT_EQ(ImageSizes::ProbeHeader(dir / "NotThere.png"), std::nullopt);
}

TEST(ImageSizeProbe, SvgRootsGiveTheirSizeInPixelsOrByTheirViewBox) {
    struct Case {
        const char* svg;
        std::optional<ImageSize> size;
    };
    // Sizes round to whole pixels: 12.6 gives 13, 7.4 gives 7 and 64.5 gives 65. Percentages yield
    // to the view box, whose third and fourth numbers are the size, parted by spaces or commas;
    // with only three numbers there is no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40">)", ImageSize{80, 40}},
        {R"(<?xml version="1.0"?><svg width = '12.6px' height='7.4 px'>)", ImageSize{13, 7}},
        {R"(<svg viewBox="0 0 300 150" width="100%" height="100%">)", ImageSize{300, 150}},
        {R"(<svg viewBox="-10,-10, 64.5,32">)", ImageSize{65, 32}},
        {R"(<svg stroke-width="3" width="20" height="10">)", ImageSize{20, 10}},  // not the stroke's width
        {R"(<svg width="2em" height="1em">)", std::nullopt},                        // no pixels, no view box
        {R"(<svg width="-5" height="5">)", std::nullopt},
        {R"(<svg viewBox="0 0 10">)", std::nullopt},
        {R"(<svg width="80" height="40)", std::nullopt},  // the quote never closes
        {R"(<html><body>no picture</body></html>)", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageSizes::ProbeText(c.svg), c.size) << c.svg;
}

TEST(SpriteRendererScene, SceneFilesNameSpritesByPath) {
    RegisterRenderTypes();
    escape::RunContext ctx(TestOptions());
    auto doc = nlohmann::json::parse(R"({"objects":[{"name":"Door","components":[
        {"class":"SpriteRenderer","sprite":"Sprites/Test/Atlas#magenta","flipX":true,
         "sortingLayerName":"RZUILayer","sortingOrder":3,"color":[1,0,0,0.5]}]}]})");
    auto result = LoadSceneDocument(doc, "Test.json", ctx.Scenes().Active().handle);
    ASSERT_TRUE(result.ok) << result.error;
    // Find's result is used unchecked, which relies on the assertion above having stopped the test
    // if the scene didn't load.
    auto* r = ctx.Find("Door")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite);
    EXPECT_EQ(r->sprite->name, "magenta");
    EXPECT_TRUE(r->flipX);
    EXPECT_EQ(r->sortingLayerName, "RZUILayer");
    EXPECT_EQ(r->sortingOrder, 3);
    EXPECT_EQ(r->color, Color(1, 0, 0, 0.5f));

    // A sprite path that can't be loaded fails the scene load, with the scene file named in the
    // error, rather than leaving a renderer without a picture.
    auto bad = nlohmann::json::parse(
        R"({"objects":[{"name":"X","components":[{"class":"SpriteRenderer","sprite":"Sprites/Test/Nope"}]}]})");
    LogCapture log;
    auto failed = LoadSceneDocument(bad, "Bad.json", ctx.Scenes().Active().handle);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("Bad.json"), std::string::npos);
}

}  // namespace
}  // namespace escape
