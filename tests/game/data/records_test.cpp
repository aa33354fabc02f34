/*
 * Feeds small JSON tables to the configuration managers and checks the records that come out:
 * language fallback, sorted lists, defaults for absent fields and independent clones. Each manager
 * is reached through SP() and works within the current run, so a RunContext comes first, then Init
 * with a text asset, then the lookups. The last test reads VTConfig from an assets folder instead,
 * once with the file present and once without it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/data/achievement_vo.h"
#include "game/data/answer_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/channel_info_vo.h"
#include "game/data/level_vo.h"
#include "game/data/tip_vo.h"
#include "game/data/vt_config.h"
#include "save_test_support.h"

namespace {

using namespace escape;

// Wraps JSON in a text asset as the loaders expect it. Init is given the raw pointer, so the test
// keeps the returned shared pointer in a variable during the call.
std::shared_ptr<TextAsset> Text(std::string text, std::string path = "Configs/Test") {
    auto t = std::make_shared<TextAsset>();
    t->path = std::move(path);
    t->text = std::move(text);
    return t;
}

struct LangCase {
    const char* langTxt;
    const char* asked;
    const char* expected;
};

TEST(TipVo, GetLangFallsBackToEnglish) {
    // English is the only fallback: zh-hk does not borrow the zh-cn text, and a table with only jp
    // gives an empty string instead of the Japanese one.
    const LangCase cases[] = {
        {R"({"en":"Look up","zh-cn":"往上看"})", "ko", "Look up"},
        {R"({"en":"Look up","zh-cn":"往上看"})", "zh-cn", "往上看"},
        {R"({"en":"Look up","zh-cn":"往上看"})", "zh-hk", "Look up"},
        {R"({"jp":"上を見て"})", "ko", ""},
        {R"({})", "en", ""},
    };
    // A new run for each case, so the tables of the case before cannot answer for this one.
    for (const auto& c : cases) {
        RunContext run;
        // The language table is spliced in unquoted, so it is parsed as a nested object and not as
        // a string.
        auto text = Text(std::string(R"([{"LevelID":1,"LangTxt":)") + c.langTxt + "}]");
        ASSERT_TRUE(TipVoCfgMgr::SP().Init(text.get()));
        EXPECT_EQ(TipVoCfgMgr::SP().GetConfig(1)->GetLang(c.asked), c.expected) << c.langTxt << " " << c.asked;
        auto answers = Text(std::string(R"([{"LevelID":1,"TipImg":"Answers/A1_1","LangTxt":)") + c.langTxt + "}]");
        ASSERT_TRUE(AnswerVoCfgMgr::SP().Init(answers.get()));
        // Answers are grouped by LevelID, so the lookup returns a list and the single record sits
        // at index 0.
        EXPECT_EQ(AnswerVoCfgMgr::SP().GetGroup(1)->at(0).GetLang(c.asked), c.expected);
    }
}

TEST(LevelVoCfgMgr, ListIsSortedByOrderWhateverTheIds) {
    RunContext run;
    // The orders 3, 1, 2 agree neither with the file order nor with the ids, so only sorting by
    // Order gives c, b, a.
    auto text = Text(R"([{"ID":"a","Order":3},{"ID":"c","Order":1},{"ID":"b","Order":2}])");
    ASSERT_TRUE(LevelVoCfgMgr::SP().Init(text.get()));
    std::vector<std::string> ids;
    for (const LevelVo* l : LevelVoCfgMgr::SP().LevelVoLists) ids.push_back(l->ID);
    EXPECT_EQ(ids, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(LevelVoCfgMgr, FailedLoadMakesNoList) {
    RunContext run;
    LogCapture quiet;
    // Order holds text where a number is expected, which makes the whole load fail; not even a
    // partial list is left behind.
    auto bad = Text(R"([{"ID":"a","Order":"first"}])");
    EXPECT_FALSE(LevelVoCfgMgr::SP().Init(bad.get()));
    EXPECT_TRUE(LevelVoCfgMgr::SP().LevelVoLists.empty());
}

TEST(LevelVo, CloneCopiesEveryFieldIndependently) {
    RunContext run;
    auto text = Text(R"([{"ID":"s29","Path":"Level29","Order":29,"AnswerID":7,"NextID":"s30","LockType":0,"Img":"x"}])");
    ASSERT_TRUE(LevelVoCfgMgr::SP().Init(text.get()));
    // Points into the manager's table, so it shows whether later changes to the clone leak back.
    const LevelVo* stored = LevelVoCfgMgr::SP().GetConfig("s29");
    LevelVo copy = stored->Clone();
    EXPECT_EQ(copy.Path, "Level29");
    EXPECT_EQ(copy.AnswerID, 7);
    EXPECT_EQ(copy.NextID, "s30");
    EXPECT_EQ(copy.Img, "x");
    // A change to the clone must stay there, since the stored record is shared by everyone who
    // looks it up.
    copy.NextID = "changed";
    EXPECT_EQ(stored->NextID, "s30");
}

TEST(AchievementVoCfgMgr, ListIsSortedById) {
    RunContext run;
    // Ids 5, 2, 9 must come out as 2, 5, 9.
    auto text = Text(R"([{"ID":5,"Path":"p5"},{"ID":2,"Path":"p2"},{"ID":9,"Path":"p9"}])");
    ASSERT_TRUE(AchievementVoCfgMgr::SP().Init(text.get()));
    std::vector<int> ids;
    for (const AchievementVo* a : AchievementVoCfgMgr::SP().AchievementVoLists) ids.push_back(a->ID);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 9}));
}

TEST(BagItemVo, CloneOwnsItsLists) {
    RunContext run;
    // The second item has an empty UseTarget and no Triggers at all; the two are kept apart, the
    // latter as an empty optional.
    auto text = Text(R"([{"ID":1,"UseTarget":["Door"],"Triggers":["Hint"]},{"ID":2,"UseTarget":[]}])");
    ASSERT_TRUE(BagItemVoCfgMgr::SP().Init(text.get()));
    const BagItemVo* stored = BagItemVoCfgMgr::SP().GetConfig(1);
    BagItemVo copy = stored->Clone();
    // Appends, overwrites and clears, so a list shared with the stored record would show up in one
    // of the checks below.
    copy.UseTarget.push_back("Window");
    copy.UseTarget[0] = "Changed";
    copy.Triggers->clear();
    EXPECT_EQ(stored->UseTarget, (std::vector<std::string>{"Door"}));
    EXPECT_EQ(stored->Triggers, (std::vector<std::string>{"Hint"}));
    // Triggers stays absent when the table gives none.
    EXPECT_FALSE(BagItemVoCfgMgr::SP().GetConfig(2)->Clone().Triggers.has_value());
}

TEST(ChannelInfoVo, TypeIsMinusOneWhenTheTableGivesNone) {
    RunContext run;
    // The first record gives no Type and must read -1, because 0 is a real type, as the second
    // record shows.
    auto text = Text(R"([{"ID":1,"Info":"X"},{"ID":2,"Type":0,"Info":"RateOpenUrlScript","Others":{"Key1":"https://a"}},
                         {"ID":3,"Type":1,"Info":"Prefabs/Badge"}])");
    ASSERT_TRUE(ChannelInfoVoCfgMgr::SP().Init(text.get()));
    auto& m = ChannelInfoVoCfgMgr::SP();
    EXPECT_EQ(m.GetConfig(1)->Type, -1);
    EXPECT_EQ(m.GetConfig(2)->Type, 0);
    EXPECT_EQ(m.GetConfig(2)->Others.at("Key1"), "https://a");
    EXPECT_EQ(m.GetConfig(3)->Type, 1);
}

TEST(VTConfig, ReadsTheAssetAndFallsBackToDefaultsWhenMissing) {
    {
        // The inner block ends this run and removes its folder before the second run starts, so
        // the defaults below cannot be left over from the file's values.
        test_support::TempFolder assets;
        std::filesystem::create_directories(assets.Path() / "Resources");
        test_support::WriteFileText(assets.Path() / "Resources" / "VTConfig.json",
                               R"({"m_Type":1,"m_OpenLevelNum":5,"m_VTStageTransitionInterval":10.5})");
        RunOptions o;
        o.assetsDir = assets.Path();
        RunContext run(o);
        // The number 1 in m_Type maps to FixedNum.
        EXPECT_EQ(VTConfig::SP().Type(), VTLevelAddType::FixedNum);
        EXPECT_EQ(VTConfig::SP().OpenLevelNum(), 5);
        EXPECT_FLOAT_EQ(VTConfig::SP().VTStageTransitionInterval(), 10.5f);
    }
    // A folder without Resources/VTConfig.json makes the load fall back.
    test_support::TempFolder empty;
    RunOptions o;
    o.assetsDir = empty.Path();
    RunContext run(o);
    // Set up after the run but before the first VTConfig::SP(), since the asset is read, and the
    // missing file logged, on that first use.
    LogCapture log;
    EXPECT_EQ(VTConfig::SP().Type(), VTLevelAddType::NextLevel);
    EXPECT_EQ(VTConfig::SP().OpenLevelNum(), 3);
    EXPECT_FLOAT_EQ(VTConfig::SP().VTStageTransitionInterval(), 8.55f);
    EXPECT_TRUE(log.Contains("VTConfig"));
}

}  // namespace
