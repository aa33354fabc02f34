// The level select built from the level table (StageScene with the shipped
// NumStageItem template) on the game booted as the executable boots it: one
// item per level in Order, numbered from 1, looking locked, open or won; a
// first tap selects, a second starts; locked items take no tap; home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/level_vo.h"
#include "game/level/level_manager.h"
#include "game/screens/num_stage_item.h"
#include "game/screens/stage_scene.h"
#include "tests/game/screens/shipped_game.h"

namespace escape::testing {
namespace {

class BuiltLevelList : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<ShippedGame>(data.Path(), Progress{.won = {1}, .open = {2, 3}});
        ASSERT_TRUE(game->Start("BuiltLevelList"));
        SceneObject* box = game->Find("Canvas/Box");
        ASSERT_NE(box, nullptr);
        items = box->GetComponentsInChildren<NumStageItem>();
        ASSERT_EQ(items.size(), LevelVoCfgMgr::SP().ItemTable().size());
    }

    // The item of the level numbered n (from 1).
    NumStageItem& Item(int n) { return *items.at(static_cast<size_t>(n - 1)); }
    static bool Selected(NumStageItem& item) { return item.m_SelectedImg.Get()->Enabled(); }
    static const Color& TextColor(NumStageItem& item) { return item.m_NumTxt.Get()->color; }

    TempFolder data;
    std::unique_ptr<ShippedGame> game;
    std::vector<NumStageItem*> items;
};

TEST_F(BuiltLevelList, HasOneItemPerLevelInOrderNumberedFromOne) {
    const auto& sorted = StageScene::m_Lists();
    ASSERT_EQ(sorted.size(), items.size());
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(sorted[i - 1].Order, sorted[i].Order) << i;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->LevelID(), sorted[i].ID) << i;
        EXPECT_EQ(items[i]->m_NumTxt.Get()->text, std::to_string(i + 1));
    }
    EXPECT_EQ(Item(1).LevelID(), "s1");
    EXPECT_EQ(Item(30).LevelID(), "s30");
}

struct ItemCase {
    const char* name;
    int level;
    int lockType;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ItemLook : public BuiltLevelList, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemLook, TakesTheProgressAsItsLockType) {
    NumStageItem& item = Item(GetParam().level);
    EXPECT_EQ(item.LockType(), GetParam().lockType);
    EXPECT_EQ(item.SelectType(), 0);
    EXPECT_FALSE(Selected(item));
    EXPECT_EQ(TextColor(item), GetParam().lockType == 0 ? item.m_DisableColor : item.m_NormaledColor);
}

INSTANTIATE_TEST_SUITE_P(Levels, ItemLook,
                         ::testing::Values(ItemCase{"won", 1, 2}, ItemCase{"open", 2, 1}, ItemCase{"locked", 4, 0},
                                           ItemCase{"last", 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuiltLevelList, TheFirstTapSelectsTheNextMovesTheSelectionAndASecondStarts) {
    game->Tap(*Item(1).Owner());
    EXPECT_TRUE(Selected(Item(1)));
    EXPECT_EQ(TextColor(Item(1)), Item(1).m_SelectedColor);
    game->Tap(*Item(2).Owner());
    EXPECT_FALSE(Selected(Item(1)));
    EXPECT_EQ(TextColor(Item(1)), Item(1).m_NormaledColor);
    EXPECT_TRUE(Selected(Item(2)));
    // A locked item takes no tap.
    game->Tap(*Item(4).Owner());
    EXPECT_FALSE(Selected(Item(4)));
    EXPECT_TRUE(Selected(Item(2)));
    EXPECT_EQ(game->Run().Scenes().Active().name, "BuiltLevelList");
    game->Tap(*Item(2).Owner());
    game->Step(2);
    EXPECT_EQ(game->Run().Scenes().Active().name, "Level2");
}

TEST_F(BuiltLevelList, SettersReapplyTheLookOnlyOnAChange) {
    NumStageItem& item = Item(2);
    item.SetSelectType(1);
    ASSERT_TRUE(Selected(item));
    // The lock look takes the selection image off, but setting the same lock type again changes nothing.
    item.SetLockType(1);
    EXPECT_TRUE(Selected(item));
    item.SetLockType(0);
    EXPECT_FALSE(Selected(item));
    EXPECT_EQ(TextColor(item), item.m_DisableColor);
}

TEST_F(BuiltLevelList, TheSortedListIsBuiltOncePerRun) {
    const LevelVo* first = &StageScene::m_Lists().front();
    LevelManager::LoadScene("BuiltLevelList");
    game->Step(2);
    EXPECT_EQ(&StageScene::m_Lists().front(), first);
    EXPECT_EQ(StageScene::m_Lists().size(), LevelVoCfgMgr::SP().ItemTable().size());
}

TEST_F(BuiltLevelList, HomeGoesToTheWelcomeScene) {
    auto outcome = game->Play("press Canvas/Home\nframes 2\nexpect-scene Welcome\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

}  // namespace
}  // namespace escape::testing
