// The game's launch on the shipped assets, booted as the executable boots:
// what StartUp leaves behind for the first scene, the sales channel's table
// and the launch key.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/boot/game_boot.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/ads/vt_plugin_sdk_util.h"
#include "game/core/rz_launch_app.h"
#include "game/data/achievement_vo.h"
#include "game/data/answer_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/channel_info_vo.h"
#include "game/data/level_vo.h"
#include "game/data/tip_vo.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/effects/effects_random.h"
#include "game/inventory/bag_item_panel.h"
#include "game/inventory/bag_panel.h"
#include "game/inventory/vt_atlas_manager.h"
#include "game/launch/launch.h"
#include "game/level/level_manager.h"
#include "game/screens/answer_panel_ctrl.h"
#include "game/screens/game_lose_panel_ctrl.h"
#include "game/screens/game_ui_ctrl.h"
#include "game/screens/game_win_panel_ctrl.h"
#include "game/screens/guide_panel_ctrl.h"
#include "game/screens/set_up_panel_ctrl.h"
#include "game/screens/tip_panel_ctrl.h"
#include "game/ui/rz_ui_mananger.h"
#include "tests/support/temp_folder.h"

namespace escape::testing {
namespace {

namespace fs = std::filesystem;

// The channel tables by resource path; each copy of the assets gets one row
// per table whose Info is the table's own path, so the loaded one is known.
constexpr const char* kChannelTables[] = {
    "Configs/ChannelAppStoreCfg", "Configs/ChannelGooglePlayCfg", "Configs/ChannelTapTapCfg",
    "Configs/ChannelOppoCfg",     "Configs/ChannelVivoCfg",       "Configs/ChannelM4399Cfg",
    "Configs/ChannelReviewNoAdsCfg", "Configs/ChannelDefualtCfg"};
// The ID written into the single row of every marked table. The channel test looks up the same
// constant, so the row it reads is the one the constructor wrote.
constexpr int kMarkerRow = 1;

// The shipped assets in a folder of their own, with the marked channel tables.
class LaunchAssets {
public:
    // The copy has to come before the marking. The other way round, overwrite_existing would put
    // the shipped tables back over the marked ones, and the Info field would no longer tell which
    // table was loaded.
    LaunchAssets() {
        // No error_code is passed, so a failed copy throws std::filesystem::filesystem_error out
        // of the constructor instead of leaving a half-filled folder to test against.
        fs::copy(fs::path(ESCAPE_ASSETS_DIR), assets_.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // For "Configs/ChannelOppoCfg" this writes Resources/Configs/ChannelOppoCfg.json with the
        // one row ID 1, Type 2 and Info "Configs/ChannelOppoCfg". The paths hold no quotes or
        // backslashes, so they go into the JSON text without escaping.
        for (const char* table : kChannelTables) {
            assets_.Write(fs::path("Resources") / (std::string(table) + ".json"),
                          "[{\"ID\": " + std::to_string(kMarkerRow) + ", \"Type\": 2, \"Info\": \"" + table + "\"}]");
        }
    }
    const fs::path& Root() const { return assets_.Root(); }

private:
    TempAssets assets_;
};

// The function-local static is built on the first call and shared by the runs after it, so the
// assets are copied once per test process. A test that changed a file here would change it for the
// tests that follow.
const LaunchAssets& Assets() {
    static LaunchAssets assets;
    return assets;
}

// A run of the game booted as the executable boots, started at `scene`: the
// director and the launch have run when Boot returns; no frame has yet.
class LaunchRun {
public:
    // The folders go into the options before the context is made from them, and BootGame comes
    // before Start. The start scene is fixed to "Welcome"; only the boot settings vary between
    // tests, and the default argument boots with none of them changed.
    explicit LaunchRun(app::GameBootSettings settings = {}) {
        RunOptions options;
        options.assetsDir = Assets().Root();
        // The assets are shared but the data folder belongs to this run, so a save written by one
        // run is not there for the next to find.
        options.dataDir = data_.Path();
        run_ = std::make_unique<RunContext>(options);
        app::BootGame(*run_, settings);
        // The result is kept, not asserted, because GoogleTest's ASSERT macros return from the
        // function and cannot be used in a constructor. Tests assert Started() before they look at
        // the run.
        started_ = run_->Start("Welcome");
    }
    bool Started() const { return started_; }
    RunContext& Run() { return *run_; }
    const fs::path& DataDir() const { return data_.Path(); }

private:
    // Declared before run_ on purpose of order: members are destroyed in reverse, so the run is
    // torn down while its data folder object still exists.
    TempFolder data_;
    std::unique_ptr<RunContext> run_;
    bool started_ = false;
};

// Create looks the class up by two strings. A dynamic_cast of a null pointer is null too, so the
// one check fails both when nothing is registered under the names and when another class is.
TEST(LaunchClass, IsFoundByTheNamesOfTheEngineConfiguration) {
    Launch::Register();
    std::unique_ptr<RZLaunchApp> made = RZLaunchRegistry::Create("EscapeGame", "Launch");
    EXPECT_NE(dynamic_cast<Launch*>(made.get()), nullptr);
}

// No frame is stepped here, so whatever is checked must have been set up by BootGame or Start. The
// managers are reached through their SP() accessors, not through the run.
TEST(Launch, LeavesTheFirstSceneAGameToPlay) {
    LaunchRun launch;
    ASSERT_TRUE(launch.Started());
    EXPECT_FALSE(launch.Run().GetInput().MultiTouchEnabled()) << "one touch is tracked";
    EXPECT_FALSE(LevelManager::SP().LevelOverAction.Empty()) << "the level-over handler is installed";
    EXPECT_NE(VTAtlasManager::SP().GetSprite("item_coin", "ItemAtlas"), nullptr) << "the item atlas is loaded";
    EXPECT_FALSE(BagItemVoCfgMgr::SP().ItemTable().empty());
    EXPECT_NE(LevelVoCfgMgr::SP().GetConfig("s1"), nullptr);
    EXPECT_FALSE(TipVoCfgMgr::SP().ItemTable().empty());
    EXPECT_FALSE(AchievementVoCfgMgr::SP().ItemTable().empty());
    // The progress was built from the level table: the first levels are open.
    auto first = VTUserDataManager::SP().GetLevelData("s1");
    // An ASSERT, because the next line reads through the result.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Type, 1);
}

// Scripted runs play the same way every time only if their boot seeds the effects.
TEST(Launch, ASeededBootRepeatsTheEffectsRandomDraws) {
    // Each call boots a run of its own and destroys it on return. The two calls inside one EXPECT
    // do not interleave, so only one run is alive at a time and the second cannot draw from the
    // middle of the first one's sequence.
    auto draws = [](uint32_t seed) {
        LaunchRun launch({.effectsSeed = seed});
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(EffectsRandomInt(0, 1000));
        return out;
    };
    // Equality alone would also hold for a generator that ignores its seed and restarts at a fixed
    // point. The second check, with seeds 7 and 8, rules that out.
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

// A frame count of 0 shows that the save comes from the boot or the start and not from the game
// loop. The data folder is new for this run, so the file cannot be left over from an earlier one.
TEST(Launch, WritesTheFirstRunsSaveBeforeTheFirstFrame) {
    LaunchRun launch;
    ASSERT_TRUE(launch.Started());
    EXPECT_EQ(launch.Run().Frames().FrameCount(), 0u);
    EXPECT_TRUE(fs::is_regular_file(launch.DataDir() / "UserData.rezo"));
}

// The UI ids whose screens are built, with their controllers.
TEST(Launch, RegistersTheControllersOfTheScreens) {
    // The lookups come before any frame, so a controller registered only when its screen first
    // opens would be missing here.
    LaunchRun launch;
    ASSERT_TRUE(launch.Started());
    auto& ui = RZUIMananger::SP();
    EXPECT_NE(ui.GetUICtrl<GameUICtrl>(VTUIConfig::GameUI), nullptr);
    EXPECT_NE(ui.GetUICtrl<BagPanelCtrl>(VTUIConfig::BagPanel), nullptr);
    EXPECT_NE(ui.GetUICtrl<GameWinPanelCtrl>(VTUIConfig::GameWinPanel), nullptr);
    EXPECT_NE(ui.GetUICtrl<GameLosePanelCtrl>(VTUIConfig::GameLosePanel), nullptr);
    EXPECT_NE(ui.GetUICtrl<BagItemPanelCtrl>(VTUIConfig::BagItemPanel), nullptr);
    EXPECT_NE(ui.GetUICtrl<AnswerPanelCtrl>(VTUIConfig::AnswerPanel), nullptr);
    EXPECT_NE(ui.GetUICtrl<TipPanelCtrl>(VTUIConfig::TipPanel), nullptr);
    EXPECT_NE(ui.GetUICtrl<SetUpPanelCtrl>(VTUIConfig::SetUpPanel), nullptr);
    EXPECT_NE(ui.GetUICtrl<GuidePanelCtrl>(VTUIConfig::GuidePanel), nullptr);
}

// The name becomes the suffix of the test's name, which GoogleTest limits to letters, digits and
// underscores and wants unique. It is separate from the channel because the channel may be empty.
struct ChannelCase {
    const char* name;
    const char* channel;
    const char* table;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChannelCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class ChannelTable : public ::testing::TestWithParam<ChannelCase> {};

// The channel goes in as a boot setting, and the loaded table is recognised by its marked row. For
// "oppo", row 1 must carry the Info "Configs/ChannelOppoCfg".
TEST_P(ChannelTable, IsTheOneTheChannelNames) {
    LaunchRun launch({.channel = GetParam().channel});
    ASSERT_TRUE(launch.Started());
    // Every marked table has this row, so finding it shows only that some table was loaded; the
    // comparison of Info below shows which.
    const ChannelInfoVo* row = ChannelInfoVoCfgMgr::SP().GetConfig(kMarkerRow);
    ASSERT_NE(row, nullptr) << "no channel table was loaded";
    EXPECT_EQ(row->Info, GetParam().table);
}

// The last three cases share the default table: an empty channel, a name without a table, and
// "Review", which differs from "review" only by its capital and so pins the match as
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelTable,
    ::testing::Values(ChannelCase{"review", "review", "Configs/ChannelReviewNoAdsCfg"},
                      ChannelCase{"appstore", "appstore", "Configs/ChannelAppStoreCfg"},
                      ChannelCase{"googleplay", "googleplay", "Configs/ChannelGooglePlayCfg"},
                      ChannelCase{"taptap", "taptap", "Configs/ChannelTapTapCfg"},
                      ChannelCase{"oppo", "oppo", "Configs/ChannelOppoCfg"},
                      ChannelCase{"vivo", "vivo", "Configs/ChannelVivoCfg"},
                      ChannelCase{"m4399", "m4399", "Configs/ChannelM4399Cfg"},
                      ChannelCase{"empty", "", "Configs/ChannelDefualtCfg"},
                      ChannelCase{"unknown", "samsung", "Configs/ChannelDefualtCfg"},
                      ChannelCase{"other_case", "Review", "Configs/ChannelDefualtCfg"}),
    [](const auto& info) { return std::string(info.param.name); });

// With std::nullopt the run is booted without a key of its own, and key is then the one the launch
// must fall back to. With a value, both fields hold the same text.
struct KeyCase {
    const char* name;
    std::optional<std::string> setting;
    std::string key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LaunchKey : public ::testing::TestWithParam<KeyCase> {};

// The key is checked in two places, at the launch class and at the plug-in utility, and then
// searched for in each captured log line.
TEST_P(LaunchKey, ComesFromTheRunsSettingAndIsNeverLogged) {
    // Created before the run, so that the lines logged while booting are captured too.
    LogCapture log;
    LaunchRun launch({.launchKey = GetParam().setting});
    ASSERT_TRUE(launch.Started());
    // One frame is run before the checks, so lines logged during the first frame are searched as
    // well.
    launch.Run().Step();
    EXPECT_EQ(Launch::Key(), GetParam().key);
    // The key is held as bytes here, so it is turned into a string by its range for the
    // comparison.
    const Bytes& used = VTPluginSDKUtil::m_Key();
    EXPECT_EQ(std::string(used.begin(), used.end()), GetParam().key) << "the plug-in start-up got the key";
    // The search needs a key that is not empty: find returns 0 for an empty string, and each
    // captured line would then count as a leak.
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(GetParam().key), std::string::npos) << line.text;
}

// The two keys differ, so the second case fails if the setting is ignored and the built-in key is
// used anyway.
INSTANTIATE_TEST_SUITE_P(Keys, LaunchKey,
                         ::testing::Values(KeyCase{"built_in", std::nullopt, "wexcrimdzh4736"},
                                           KeyCase{"set", std::string("anotherkey0001"), "anotherkey0001"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace escape::testing
