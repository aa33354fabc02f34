// The tables the game ships load cleanly and agree with each other.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "game/data/achievement_vo.h"
#include "game/data/answer_vo.h"
#include "game/data/bag_item_combine_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/channel_info_vo.h"
#include "game/data/level_vo.h"
#include "game/data/name_model.h"
#include "game/data/tip_vo.h"
#include "game/data/vt_config.h"

namespace {

using namespace escape;

// Keys looked up in the LangTxt maps. NameModel has one field per language instead, so a new
// language must be added here and to the list of name fields below.
const char* const kLangs[] = {"zh-cn", "zh-hk", "jp", "ko", "en"};

// A missing language and an empty text both count as no text. Using find also works on a const map
// and adds no entry.
template <typename Map>
bool HasText(const Map& texts, const std::string& lang) {
    auto it = texts.find(lang);
    return it != texts.end() && !it->second.empty();
}

// Loads the tables into their singleton managers before each test. An ASSERT that fails in SetUp
// keeps the test body from running, so the bodies can rely on loaded tables.
class ShippedTables : public ::testing::Test {
protected:
    // Members are built in this order, so the run exists before the capture starts, and the
    // capture is already listening when SetUp loads the tables.
    RunContext run;
    LogCapture log;

    void SetUp() override {
        ASSERT_TRUE(BagItemVoCfgMgr::SP().InitFromResource("Configs/BagItemCfg"));
        ASSERT_TRUE(BagItemCombineVoCfgMgr::SP().InitFromResource(kBagItemCombineCfgPath));
        ASSERT_TRUE(LevelVoCfgMgr::SP().InitFromResource("Configs/LevelCfg"));
        ASSERT_TRUE(TipVoCfgMgr::SP().InitFromResource("Configs/TipCfg"));
        ASSERT_TRUE(AnswerVoCfgMgr::SP().InitFromResource("Configs/AnswerCfg"));
        ASSERT_TRUE(AchievementVoCfgMgr::SP().InitFromResource("Configs/AchievementCfg"));
    }
};

// The loading has already happened in SetUp. The streamed message is evaluated only on failure,
// when the log has at least one line for front() to return.
TEST_F(ShippedTables, LoadWithoutAnyMessage) { EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text; }

// Order is the level's 0-based place: the HUD's title is Order + 1 and the name at
// index Order. The chain runs s1 to s29; s30 follows nothing and is opened only by
// the achievement key.
TEST_F(ShippedTables, ThirtyLevelsInOneChainEndingAtTwentyNineWithTheLastLocked) {
    const auto& levels = LevelVoCfgMgr::SP().LevelVoLists;
    ASSERT_EQ(levels.size(), 30u);
    std::set<int> answerIds;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelVo& l = *levels[i];
        const std::string n = std::to_string(i + 1);
        SCOPED_TRACE(l.ID);
        EXPECT_EQ(l.ID, "s" + n);
        EXPECT_EQ(l.Order, static_cast<int>(i));
        EXPECT_EQ(l.Path, "Level" + n);
        EXPECT_FALSE(l.Img.empty());
        EXPECT_TRUE(answerIds.insert(l.AnswerID).second) << "answer " << l.AnswerID << " shared";
        // Comparing the two conditions checks both directions: s30 must be locked, and no other
        // level may be.
        EXPECT_EQ(l.LockType != 0, l.ID == "s30");
        // With 30 levels, s28 (i = 27) still names s29, while s29 (i = 28) and s30 (i = 29) must
        // have an empty NextID.
        EXPECT_EQ(l.NextID, i + 2 < levels.size() ? levels[i + 1]->ID : std::string());
    }
}

TEST_F(ShippedTables, EveryLevelHasANameATipAndAnAnswerInEveryLanguage) {
    auto names = run.GetResources().LoadText(kNameCfgPath);
    ASSERT_NE(names, nullptr);
    auto list = json::JsonMapper::ToList<NameModel>(names->text, kNameCfgPath);
    ASSERT_TRUE(list) << list.error.Message();
    EXPECT_TRUE(list.unknownMembers.empty());
    for (const LevelVo* l : LevelVoCfgMgr::SP().LevelVoLists) {
        SCOPED_TRACE(l->ID);
        // The cast turns a negative Order into a huge number, so this one check covers both ends
        // of the range before at() is called.
        ASSERT_LT(static_cast<size_t>(l->Order), list->size());
        const NameModel& name = list->at(l->Order);
        // Names are found by position, so a swapped or inserted row would give levels the wrong
        // title. Comparing the ids catches that.
        EXPECT_EQ(name.id, l->ID) << "the title of " << l->ID << " would show the name of " << name.id;
        for (const std::string* text : {&name.zh_cn, &name.zh_hk, &name.jp, &name.ko, &name.en})
            EXPECT_FALSE(text->empty());
        // Tips and answer pages are both looked up by the level's AnswerID, not by its ID.
        const TipVo* tip = TipVoCfgMgr::SP().GetConfig(l->AnswerID);
        ASSERT_NE(tip, nullptr);
        const auto* pages = AnswerVoCfgMgr::SP().GetGroup(l->AnswerID);
        ASSERT_NE(pages, nullptr);
        // Without this check an empty group would pass, as the loop over its pages would never
        // run.
        ASSERT_FALSE(pages->empty());
        for (const char* lang : kLangs) {
            EXPECT_TRUE(HasText(tip->LangTxt, lang)) << lang;
            for (const AnswerVo& page : *pages) {
                EXPECT_TRUE(HasText(page.LangTxt, lang)) << page.TipImg << " " << lang;
                EXPECT_FALSE(page.TipImg.empty());
            }
        }
    }
}

TEST_F(ShippedTables, CombinationsNameItemsThatExist) {
    const auto& bag = BagItemVoCfgMgr::SP();
    for (const auto& [id, item] : bag.ItemTable()) {
        if (!item.IsCanCombine) continue;
        const BagItemCombineVo* combo = BagItemCombineVoCfgMgr::SP().GetConfig(item.CombineItemID);
        ASSERT_NE(combo, nullptr) << id;
        EXPECT_TRUE(bag.Has(combo->ItemID));
        // Items and ItemNums are separate lists that must have the same length, one number for
        // each ingredient.
        ASSERT_EQ(combo->Items.size(), combo->ItemNums.size());
        bool listed = false;
        for (int ingredient : combo->Items) {
            EXPECT_TRUE(bag.Has(ingredient)) << ingredient;
            // The item must be an ingredient of the combination it points to: item 5 pointing to
            // ingredients 5 and 7 passes, but 6 and 7 fails.
            listed = listed || ingredient == id;
        }
        EXPECT_TRUE(listed) << "item " << id << " is not an ingredient of combination " << combo->ID;
    }
}

TEST_F(ShippedTables, TwelveAchievementsAndTheChannels) {
    EXPECT_EQ(AchievementVoCfgMgr::SP().AchievementVoLists.size(), 12u);
    for (const char* channel : {"Configs/ChannelDefualtCfg", "Configs/ChannelAppStoreCfg", "Configs/ChannelGooglePlayCfg",
                                "Configs/ChannelTapTapCfg", "Configs/ChannelOppoCfg", "Configs/ChannelVivoCfg",
                                "Configs/ChannelM4399Cfg", "Configs/ChannelReviewNoAdsCfg"}) {
        auto text = run.GetResources().LoadText(channel);
        ASSERT_NE(text, nullptr) << channel;
        // Only parsing is checked here; the channel values themselves are not compared with
        // anything.
        EXPECT_TRUE(json::JsonMapper::ToList<ChannelInfoVo>(text->text, channel)) << channel;
    }
    EXPECT_EQ(VTConfig::SP().Type(), VTLevelAddType::NextLevel);
    // The log is checked again because the channel files are read in this test, after SetUp, so
    // the test for a silent load does not cover them.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
