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

const char* const kLangs[] = {"zh-cn", "zh-hk", "jp", "ko", "en"};

class ShippedTables : public ::testing::Test {
protected:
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

TEST_F(ShippedTables, LoadWithoutAnyMessage) { EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text; }

TEST_F(ShippedTables, ThirtyLevelsInOneChainWithTheLastLocked) {
    const auto& levels = LevelVoCfgMgr::SP().LevelVoLists;
    ASSERT_EQ(levels.size(), 30u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelVo& l = *levels[i];
        EXPECT_EQ(l.ID, "s" + std::to_string(i + 1));
        EXPECT_FALSE(l.Path.empty());
        EXPECT_EQ(l.LockType != 0, l.ID == "s30") << l.ID;
        if (i + 1 < levels.size())
            EXPECT_EQ(l.NextID, levels[i + 1]->ID);
        else
            EXPECT_EQ(l.NextID, "");
    }
}

TEST_F(ShippedTables, EveryLevelHasATipAndAnswerInEveryLanguage) {
    for (const LevelVo* l : LevelVoCfgMgr::SP().LevelVoLists) {
        const TipVo* tip = TipVoCfgMgr::SP().GetConfig(l->AnswerID);
        ASSERT_NE(tip, nullptr) << l->ID;
        const auto* pages = AnswerVoCfgMgr::SP().GetGroup(l->AnswerID);
        ASSERT_NE(pages, nullptr) << l->ID;
        ASSERT_FALSE(pages->empty());
        for (const char* lang : kLangs) {
            EXPECT_TRUE(tip->LangTxt.count(lang)) << l->ID << " " << lang;
            for (const AnswerVo& page : *pages) {
                EXPECT_TRUE(page.LangTxt.count(lang)) << l->ID << " " << lang;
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
        ASSERT_EQ(combo->Items.size(), combo->ItemNums.size());
        bool listed = false;
        for (int ingredient : combo->Items) {
            EXPECT_TRUE(bag.Has(ingredient)) << ingredient;
            listed = listed || ingredient == id;
        }
        EXPECT_TRUE(listed) << "item " << id << " is not an ingredient of combination " << combo->ID;
    }
}

TEST_F(ShippedTables, AchievementsAndNamesAndChannels) {
    EXPECT_FALSE(AchievementVoCfgMgr::SP().AchievementVoLists.empty());
    auto names = run.GetResources().LoadText(kNameCfgPath);
    ASSERT_NE(names, nullptr);
    auto list = json::JsonMapper::ToList<NameModel>(names->text, kNameCfgPath);
    ASSERT_TRUE(list) << list.error.Message();
    ASSERT_EQ(list->size(), 30u);
    EXPECT_EQ(list->at(29).id, "s30");
    EXPECT_TRUE(list.unknownMembers.empty());
    for (const char* channel : {"Configs/ChannelDefualtCfg", "Configs/ChannelAppStoreCfg", "Configs/ChannelGooglePlayCfg",
                                "Configs/ChannelTapTapCfg", "Configs/ChannelOppoCfg", "Configs/ChannelVivoCfg",
                                "Configs/ChannelM4399Cfg", "Configs/ChannelReviewNoAdsCfg"}) {
        auto text = run.GetResources().LoadText(channel);
        ASSERT_NE(text, nullptr) << channel;
        EXPECT_TRUE(json::JsonMapper::ToList<ChannelInfoVo>(text->text, channel)) << channel;
    }
    EXPECT_EQ(VTConfig::SP().Type(), VTLevelAddType::NextLevel);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
