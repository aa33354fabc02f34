// The level-name list: read from "Configs/NameCfg" when an AnalysisName is
// created in a scene, and the title of a level position in the player's
// language.
#include "game/ads/analysis_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/types/all_types.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "tests/support/temp_folder.h"

namespace escape {
namespace {

// The two records differ in all five title columns, so picking the wrong column or the wrong
// record gives another title and fails a comparison.
constexpr const char* kNames = R"([
  {"id": "s1", "zh_cn": "书房", "en": "The Study", "zh_hk": "書房", "jp": "書斎", "ko": "서재"},
  {"id": "s2", "zh_cn": "厨房", "en": "The Kitchen", "zh_hk": "廚房", "jp": "台所", "ko": "부엌"}
])";
// Nothing but the scene asks for the component. Starting this scene is therefore what makes the
// table get read, and the "Empty" scene is its counterpart.
constexpr const char* kScene =
    R"({"objects": [{"name": "Names", "components": [{"class": "AnalysisName"}]}]})";

// SetUp writes the scenes but no name table. Each test writes the table it needs, or leaves it
// out, before the component is created.
struct AnalysisNameTest : ::testing::Test {
    testing::TempAssets assets;
    void SetUp() override {
        RegisterAllTypes();
        assets.Write("Scenes/Names.json", kScene);
        assets.Write("Scenes/Empty.json", R"({"objects": []})");
    }
    RunOptions Options(const std::string& language = "en") {
        RunOptions o;
        o.assetsDir = assets.Root();
        o.language = language;
        return o;
    }
    // Returns void because ASSERT_TRUE can only be used in a void function. A failed start leaves
    // Load alone, and the calling test goes on to its own checks.
    static void Load(RunContext& run, const char* scene = "Names") {
        ASSERT_TRUE(run.Start(scene));
        run.Step();
    }
};

struct LanguageCase {
    const char* tag;   // the system language as the device gives it
    const char* code;  // the language code
    const char* title;
};
// GoogleTest finds this by argument-dependent lookup and shows a failing case by its tag.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.tag; }

class LevelTitles : public AnalysisNameTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LevelTitles, AreTheNumberAndTheNameInThePlayersLanguage) {
    assets.Write("Resources/Configs/NameCfg.json", kNames);
    RunContext run(Options(GetParam().tag));
    Load(run);
    EXPECT_EQ(AnalysisName::LanguageCode(), GetParam().code);
    EXPECT_EQ(AnalysisName::Language(0), GetParam().title);
}

// The code is neither the device's tag nor the table's key: "ja" becomes "jp", and "zh-TW" becomes
// "zh-hk", whose titles stand under "zh_hk". A language without a column, such as "fr", falls back
// to English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTitles,
    ::testing::Values(LanguageCase{"ja", "jp", "1 書斎"}, LanguageCase{"en_US", "en", "1 The Study"},
                      LanguageCase{"fr", "en", "1 The Study"}, LanguageCase{"zh", "zh-cn", "1 书房"},
                      LanguageCase{"zh-CN", "zh-cn", "1 书房"}, LanguageCase{"zh-TW", "zh-hk", "1 書房"},
                      LanguageCase{"ko-KR", "ko", "1 서재"}));

// The id "s9" stands first on purpose. Position 0 gives "1 Ninth", so the number is the position
// plus one and owes nothing to the id.
TEST_F(AnalysisNameTest, ThePositionInTheListCountsNotTheRecordsId) {
    assets.Write("Resources/Configs/NameCfg.json", R"([
      {"id": "s9", "zh_cn": "", "en": "Ninth", "zh_hk": "", "jp": "", "ko": ""},
      {"id": "s1", "zh_cn": "", "en": "First", "zh_hk": "", "jp": "", "ko": ""}])");
    RunContext run(Options());
    Load(run);
    ASSERT_EQ(AnalysisName::nameData().size(), 2u);
    EXPECT_EQ(AnalysisName::nameData()[0].id, "s9");
    EXPECT_EQ(AnalysisName::Language(0), "1 Ninth");
    EXPECT_EQ(AnalysisName::Language(1), "2 First");
}

TEST_F(AnalysisNameTest, APositionTheListLacksGivesTheNumberAlone) {
    assets.Write("Resources/Configs/NameCfg.json", kNames);
    RunContext run(Options());
    Load(run);
    // Created after Load so that just the two failed lookups are counted, one line each.
    LogCapture log;
    EXPECT_EQ(AnalysisName::Language(2), "3");
    // The number is still position plus one outside the list: -1 + 1 = 0.
    EXPECT_EQ(AnalysisName::Language(-1), "0");
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(AnalysisNameTest, TheListIsReadWhenTheComponentIsCreated) {
    assets.Write("Resources/Configs/NameCfg.json", kNames);
    RunContext run(Options());
    Load(run, "Empty");
    // The list is reached through static calls, so this also needs a new run to begin without
    // records that an earlier test in the same process read.
    EXPECT_TRUE(AnalysisName::nameData().empty());
    run.Scenes().LoadScene("Names");
    run.Step();
    EXPECT_EQ(AnalysisName::nameData().size(), 2u);
}

TEST_F(AnalysisNameTest, AMissingTableLogsCunzaiAndKeepsTheList) {
    RunContext run(Options());
    // Must exist before Load, since the message comes while the scene's component reads the table.
    LogCapture log;
    Load(run);
    EXPECT_TRUE(log.Contains("cunzai"));
    EXPECT_TRUE(AnalysisName::nameData().empty());
    // Read once, the list stays when a later read finds no table.
    assets.Write("Resources/Configs/NameCfg.json", kNames);
    // Reads again without a new component. The earlier miss does not stick: the table written
    // since then is found.
    AnalysisName::Analysis();
    ASSERT_EQ(AnalysisName::nameData().size(), 2u);
    std::filesystem::remove(assets.Root() / "Resources/Configs/NameCfg.json");
    // With the file gone, a cached copy could still answer the next read, so the cache has to go
    // too.
    run.GetResources().ClearCache();
    log.Clear();
    AnalysisName::Analysis();
    EXPECT_TRUE(log.Contains("cunzai"));
    EXPECT_EQ(AnalysisName::nameData().size(), 2u);
}

TEST_F(AnalysisNameTest, AMalformedTableEmptiesTheList) {
    // Valid JSON of the wrong shape, an object where a list is expected. The log then names the
    // table's path.
    assets.Write("Resources/Configs/NameCfg.json", R"({"id": "not a list"})");
    RunContext run(Options());
    LogCapture log;
    Load(run);
    EXPECT_TRUE(log.Contains("Configs/NameCfg"));
    EXPECT_TRUE(AnalysisName::nameData().empty());
}

}  // namespace
}  // namespace escape
