// The art and sound the pipeline writes into the resource store load through
// the engine as the game asks for them: whole atlases (an entry outside its
// image or named twice would be dropped and logged), the sprite files loaded
// by path, the clips with their lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_atlas.h"
#include "tests/support/files.h"

namespace escape {
namespace {

RunOptions ShippedAssets() {
    RunOptions o;
    o.assetsDir = ESCAPE_ASSETS_DIR;
    return o;
}

TEST(ShippedArt, EveryAtlasLoadsWhole) {
    RegisterRenderTypes();
    RunContext ctx(ShippedAssets());
    // Set up before the first load, so that anything logged while loading is turned into a failure
    // at the end of the test.
    LogCapture log;
    int atlases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ESCAPE_ASSETS_DIR) /
                                                                 "Resources/SpriteAtlas")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        auto document = nlohmann::json::parse(testing::ReadTextFile(entry.path()));
        // The resource name is the path below Resources without its extension, so an atlas file is
        // found by its stem.
        auto atlas = ctx.GetResources().Load<SpriteAtlas>("SpriteAtlas/" + entry.path().stem().string());
        ASSERT_NE(atlas, nullptr);
        // The JSON is also read directly, to count the entries as written; an entry the loader
        // dropped makes its own count smaller.
        EXPECT_EQ(atlas->SpriteCount(), document["sprites"].size());
        ++atlases;
    }
    // Without this the test would pass on a folder holding no atlas at all, as the loop would
    // check nothing.
    EXPECT_GE(atlases, 2) << "the item and UI atlases";
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

TEST(ShippedArt, SpritesLoadedByPathExist) {
    RegisterRenderTypes();
    RunContext ctx(ShippedAssets());
    std::vector<std::string> paths;
    for (int digit = 0; digit <= 9; ++digit) paths.push_back("Level/xzgq_sz_" + std::to_string(digit));
    // The paths come from the configs the game ships, so a record added there is checked here
    // without a change to this test.
    for (const auto& record : nlohmann::json::parse(testing::ReadShipped("Resources/Configs/AchievementCfg.json")))
        paths.push_back(record["Path"].get<std::string>());
    for (const auto& record : nlohmann::json::parse(testing::ReadShipped("Resources/Configs/LevelCfg.json")))
        paths.push_back(record["Img"].get<std::string>());
    // The part after "#" picks one sprite out of the atlas named before it.
    for (const char* sprite : {"btn_tip", "btn_tip_light", "panel_frame", "bag_slot", "lock", "passed"})
        paths.push_back(std::string("SpriteAtlas/UIAtlas#") + sprite);
    for (const auto& path : paths) {
        auto sprite = ctx.GetResources().Load<Sprite>(path);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_GT(sprite->rect.width, 0) << path;
    }
}

// A clip's resource path and the range its length must lie in, in seconds, both ends included.
struct ClipCase {
    const char* path;
    float minSeconds, maxSeconds;
};

// GoogleTest finds this by its argument's namespace and prints the path for a failed case, where
// it would otherwise show the raw bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.path; }

class ShippedClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ShippedClips, LoadWithTheirLength) {
    RegisterAudioTypes();
    RunContext ctx(ShippedAssets());
    const ClipCase& c = GetParam();
    auto clip = ctx.GetResources().Load<AudioClip>(c.path);
    ASSERT_NE(clip, nullptr) << c.path;
    EXPECT_EQ(clip->format, AudioFormat::Ogg);
    // The bounds below mean something only for a known length, so an unknown one ends the test
    // here.
    ASSERT_TRUE(clip->LengthKnown());
    EXPECT_GE(clip->length, c.minSeconds);
    EXPECT_LE(clip->length, c.maxSeconds);
}

// The music may last from one to ten minutes; the effects have bounds of at most three seconds,
// with the click the shortest at 0.3.
INSTANTIATE_TEST_SUITE_P(
    MusicAndEffects, ShippedClips,
    ::testing::Values(ClipCase{"Bgm/bgm", 60, 600}, ClipCase{"Sound/click", 0.05f, 0.3f},
                      ClipCase{"Sound/panel_open", 0.2f, 1}, ClipCase{"Sound/pickup", 0.2f, 1},
                      ClipCase{"Sound/combine", 0.3f, 1.5f}, ClipCase{"Sound/drop_ok", 0.2f, 1},
                      ClipCase{"Sound/drop_refused", 0.2f, 1}, ClipCase{"Sound/win", 1, 3},
                      ClipCase{"Sound/lose", 1, 3}, ClipCase{"Sound/achievement", 1, 3},
                      ClipCase{"Sound/page_turn", 0.2f, 1}, ClipCase{"Sound/unlock", 0.3f, 1.5f}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so "Sound/click" becomes
        // "Sound_click".
        std::string name = info.param.path;
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return name;
    });

}  // namespace
}  // namespace escape
