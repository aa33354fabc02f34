// The bag's test level played by its script as a player plays it: pick-ups
// presented one at a time and confirmed, a combination, a pile that stops at
// its limit, a drop that is given back and two targets that take their items.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/script/script_runner.h"
#include "engine/ui/canvas.h"
#include "tests/game/inventory/bag_world.h"
#include "tests/support/files.h"
#include "tests/support/script_play.h"

namespace escape {
namespace {

using testing::BagWorld;

const std::filesystem::path kLevelDir = std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/game/inventory/bag_level";

// A battery and two tubes make the torch (combination 10); coins pile up to
// five; the jar takes coins, the cave the torch.
constexpr const char* kItems = R"([
  {"ID": 1, "IconUrl": "item_battery", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
   "IsCanCombine": true, "CombineItemID": 10, "IsCanDecompose": false, "DecomposeItemID": 0,
   "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": ""},
  {"ID": 2, "IconUrl": "item_tube", "IsUse": false, "UseTarget": [], "IsShow": false, "ShowUrl": "",
   "IsCanCombine": true, "CombineItemID": 10, "IsCanDecompose": false, "DecomposeItemID": 0,
   "IsPile": true, "NumPile": 4, "Sound": "", "CustomPrefab": ""},
  {"ID": 4, "IconUrl": "item_torch", "IsUse": true, "UseTarget": ["Cave"], "IsShow": false, "ShowUrl": "",
   "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
   "IsPile": false, "NumPile": 1, "Sound": "", "CustomPrefab": ""},
  {"ID": 5, "IconUrl": "item_coin", "IsUse": true, "UseTarget": ["Jar"], "IsShow": false, "ShowUrl": "",
   "IsCanCombine": false, "CombineItemID": 0, "IsCanDecompose": false, "DecomposeItemID": 0,
   "IsPile": true, "NumPile": 5, "Sound": "", "CustomPrefab": ""}
])";

TEST(BagLevel, IsPlayedByItsScript) {
    BagWorld world;
    world.assets.Write("Resources/Configs/BagItemCfg.json", kItems);
    world.WriteScene("BagLevel", testing::ReadTextFile(kLevelDir / "BagLevel.json"));
    world.BootIntoLevel("BagLevel");
    script::StepRegistry steps;
    testing::RegisterPlaySteps(steps);
    const std::string script = testing::ReadTextFile(kLevelDir / "play.script");
    ASSERT_EQ(testing::ScriptProblem(script, "play.script", steps), "");
    auto outcome = testing::PlayScript(script, "play.script", steps, world.Run(), [&world] { world.Step(); });
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

}  // namespace
}  // namespace escape
