// Achievements as the player meets them: earning stores an id once and makes
// it the card's picture; the card slides in (or stays put with nothing
// waiting) and its tap opens the achievement scene with every UI view gone;
// the scene shows the table in pages of twelve, earned ones in colour.
#include <filesystem>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/screens/achievement_card.h"
#include "game/screens/achievement_item.h"
#include "game/screens/achievement_scene.h"
#include "game/ui/rz_page_indicator.h"
#include "game/ui/rz_page_view.h"
#include "screens_world.h"

using namespace escape;
using escape::testing::ScreensWorld;

namespace {

// A level whose start state earns achievement 4.
std::string EarningLevel() {
    // The achievement is an action of the machine's start state, so playing the level is enough to
    // earn it and no tap is needed.
    return escape::testing::LevelSceneJson(
        1, 1, "",
        R"({"name": "Logic", "components": [{"class": "StateMachine", "fsmName": "Logic", "startState": "Earn",
            "states": [{"name": "Earn", "actions": [{"class": "VTAchievement", "AchievementID": 4}]}]}]})");
}

// One run of earning: the ids saved beforehand, the ids raised in order, the list expected in the
// player's data, and the id left waiting for a card, if there is one.
struct EarnCase {
    const char* name;
    std::vector<int> before;
    std::vector<int> raised;
    std::vector<int> stored;
    std::optional<int> pending;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output
// instead of the struct's bytes.
void PrintTo(const EarnCase& c, std::ostream* os) { *os << c.name; }

class Earning : public ::testing::TestWithParam<EarnCase> {};

// Raising 3 twice stores {3} once and leaves 3 waiting. With 2 already earned, raising 5 and then
// 2 stores {2, 5} and leaves 5 waiting, because an id that is not new does not replace the waiting
// record.
TEST_P(Earning, StoresNewIdsAndKeepsTheLatestForTheCard) {
    const EarnCase& c = GetParam();
    ScreensWorld world;
    // The progress is set before Boot so that the game starts from it.
    world.progress = ScreensWorld::ProgressWith(c.before);
    world.Boot();
    for (int id : c.raised) ScreensWorld::Raise(VTEvent::Achievement, {RZArg(id)});
    EXPECT_EQ(VTUserDataManager::SP().Data().Achievements, c.stored);
    auto& mgr = AchievementMgr::SP();
    EXPECT_EQ(mgr.m_CurAchievementVo ? std::optional<int>(mgr.m_CurAchievementVo->ID) : std::nullopt, c.pending);
    // Taking the record also clears it. The first call therefore agrees with the pending id, and
    // the second is empty in every case.
    std::optional<AchievementVo> taken = mgr.GetAchievementVo();
    EXPECT_EQ(taken.has_value(), c.pending.has_value());
    EXPECT_FALSE(mgr.GetAchievementVo().has_value()) << "a card takes the record once";
}

// The last case separates storing from showing: 99 has no record in the table, so it is stored but
// nothing waits for a card.
INSTANTIATE_TEST_SUITE_P(Cases, Earning,
                         ::testing::Values(EarnCase{"first_time", {}, {3}, {3}, 3},
                                           EarnCase{"already_earned", {3}, {3}, {3}, std::nullopt},
                                           EarnCase{"twice_in_a_row", {}, {3, 3}, {3}, 3},
                                           EarnCase{"two_before_a_card", {}, {2, 5}, {2, 5}, 5},
                                           EarnCase{"earned_one_keeps_the_waiting_one", {2}, {5, 2}, {2, 5}, 5},
                                           EarnCase{"not_in_the_table", {}, {99}, {99}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the shipped card template puts the card: left of the screen, out of view.
constexpr float kLaidOutX = -480;

class AchievementTest : public ::testing::Test {
protected:
    // A card in the HUD, as a panel of the level would hold it.
    AchievementCard* PlaceCard() {
        // Gives null when the HUD has no view or the template yields no object, so callers assert
        // on the result before they use it.
        auto* hud = ScreensWorld::Ctrl(VTUIConfig::GameUI)->View();
        if (!hud) return nullptr;
        SceneObject* go = InstantiateTemplate("AchievementCard", hud->GetTransform());
        return go ? go->GetComponent<AchievementCard>() : nullptr;
    }
    // The card's local x (from its parent's centre), which its slide moves.
    static float X(const AchievementCard* card) { return card->GetTransform()->LocalPosition().x; }
    // Left unbooted here, because each test sets its own progress, and any scene it needs, before
    // calling Boot.
    ScreensWorld world;
};

// The save file serves as the evidence. It must exist after the first earning, is then deleted,
// and would reappear if the second earning wrote anything. Both raises are followed by two frames,
// and the first shows that this is long enough for a write.
TEST_F(AchievementTest, EarningTwiceWritesNothingTheSecondTime) {
    world.progress = ScreensWorld::ProgressWith({});
    world.Boot();
    ScreensWorld::Raise(VTEvent::Achievement, {RZArg(7)});
    world.Step(2);
    ASSERT_TRUE(std::filesystem::exists(ScreensWorld::SaveFile()));
    std::filesystem::remove(ScreensWorld::SaveFile());
    ScreensWorld::Raise(VTEvent::Achievement, {RZArg(7)});
    world.Step(2);
    EXPECT_FALSE(std::filesystem::exists(ScreensWorld::SaveFile()));
}

TEST_F(AchievementTest, EarnedInALevelTheCardSlidesInWithItsPicture) {
    world.progress = ScreensWorld::ProgressWith({});
    world.WriteScene("Level1", EarningLevel());
    world.Boot();
    world.Play("s1");
    world.Step();
    // Confirms that the level itself earned the achievement before a card is placed to show it.
    auto counted = world.PlayLines("expect-achievements 1");
    EXPECT_TRUE(counted.ok) << counted.message;
    AchievementCard* card = PlaceCard();
    ASSERT_NE(card, nullptr);
    // Read before another frame runs, so this is the template's own position. Sixty frames later
    // the slide must have ended at kShownX.
    EXPECT_FLOAT_EQ(card->Owner()->GetRectTransform()->anchoredPosition.x, kLaidOutX);
    world.Step(60);
    EXPECT_FLOAT_EQ(X(card), AchievementCard::kShownX);
    Image* img = card->m_Img.Get();
    ASSERT_NE(img, nullptr);
    // The picture follows the id: the level earns 4, so the card shows Ach4. Taking the record for
    // it also leaves the manager with nothing waiting.
    EXPECT_EQ(img->overrideSprite, world.Run().GetResources().Load<Sprite>("Achievements/Ach4"));
    EXPECT_FALSE(AchievementMgr::SP().m_CurAchievementVo.has_value());
}

TEST_F(AchievementTest, ACardWithNothingWaitingStaysPutButStillOpensTheSceneWithNoViewLeft) {
    // Achievement 1 is already in the saved progress and none is raised in this test, so no record
    // waits for the card.
    world.progress = ScreensWorld::ProgressWith({1});
    world.Boot();
    world.Play("s1");
    // One panel stays open and another is shown and then hidden, so the scene change has to clear
    // the views in both situations, along with the HUD's.
    ScreensWorld::Show(VTUIConfig::SetUpPanel);
    ScreensWorld::Show(VTUIConfig::GuidePanel);
    ScreensWorld::Hide(VTUIConfig::GuidePanel);
    world.Step();
    AchievementCard* card = PlaceCard();
    ASSERT_NE(card, nullptr);
    world.Step(60);
    EXPECT_FLOAT_EQ(X(card), kLaidOutX);
    EXPECT_EQ(card->m_Img->overrideSprite, nullptr);
    // The card stands off the screen's edge; a tap reaches it once it is in view.
    card->Owner()->GetRectTransform()->anchoredPosition.x = AchievementCard::kShownX;
    // The position was written straight into the field, so the layout is applied by hand before
    // the script presses the card.
    card->Owner()->GetRectTransform()->ApplyLayout();
    auto tapped = world.PlayLines("press RZUICanvas/GameUI/AchievementCard/Img\nframes 2\nexpect-scene AchievementScene");
    ASSERT_TRUE(tapped.ok) << tapped.message;
    EXPECT_EQ(ScreensWorld::Ctrl(VTUIConfig::GameUI)->View(), nullptr);
    EXPECT_EQ(ScreensWorld::Settings()->View(), nullptr);
    EXPECT_EQ(ScreensWorld::Guide()->View(), nullptr);
}

// The table's size, and the number of slots expected on each page from first to last.
struct PagesCase {
    const char* name;
    int records;
    std::vector<int> perPage;
};
void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class Pages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(Pages, HoldTwelveSlotsEachInIdOrder) {
    const PagesCase& c = GetParam();
    // The record count sizes the achievement table, so every case has a world of its own instead
    // of a shared fixture.
    ScreensWorld world(c.records);
    world.progress = ScreensWorld::ProgressWith({});
    world.Boot();
    LevelManager::LoadScene("AchievementScene");
    world.Step(2);
    auto* scene = world.Run().Objects().FindObjectOfType<AchievementScene>();
    ASSERT_NE(scene, nullptr);
    Transform* content = scene->m_PageView->content.Get();
    std::vector<int> counts;
    for (Transform* page : content->Children()) counts.push_back(static_cast<int>(page->ChildCount()));
    EXPECT_EQ(counts, c.perPage);
    EXPECT_EQ(scene->m_Items.size(), static_cast<size_t>(c.records));
    // totalPage is the index of the last page when counting from zero, not the number of pages: 25
    // records fill three pages and give 2.
    EXPECT_EQ(scene->m_PageView->totalPage(), static_cast<int>(c.perPage.size()) - 1);
}

// The sizes sit around the page limit of twelve. 25 splits into 12, 12 and 1, while 24 and 12 must
// fill their pages exactly without adding an empty one.
INSTANTIATE_TEST_SUITE_P(Tables, Pages,
                         ::testing::Values(PagesCase{"twenty_five", 25, {12, 12, 1}},
                                           PagesCase{"twenty_four", 24, {12, 12}},
                                           PagesCase{"twelve", 12, {12}},
                                           PagesCase{"one", 1, {1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AchievementTest, ThePagesShowTheEarnedInColourAndTheRestGreyedUnderTheirMask) {
    world.progress = ScreensWorld::ProgressWith({1, 5, 12});
    world.Boot();
    LevelManager::LoadScene("AchievementScene");
    world.Step(2);
    auto* scene = world.Run().Objects().FindObjectOfType<AchievementScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->m_Items.size(), 12u);
    for (size_t i = 0; i < scene->m_Items.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        AchievementItem* item = scene->m_Items[i].Get();
        ASSERT_NE(item, nullptr);
        // Ids count from 1 and slots from 0, so the earned ids 1, 5 and 12 are slots 0, 4 and 11.
        bool earned = i == 0 || i == 4 || i == 11;
        // The three checks move together: an earned slot has a sprite, white colour and no mask,
        // and any other slot has no sprite, the disabled colour and an active mask.
        EXPECT_EQ(item->m_Img->sprite != nullptr, earned);
        EXPECT_EQ(item->m_Img->color, earned ? Color::White() : item->m_DisableColor);
        EXPECT_EQ(item->m_Mask->Owner()->ActiveSelf(), !earned);
    }
    EXPECT_FALSE(world.ads->calls.empty());
    // A search with rfind from position 0 can match only at the very start, so this asks whether
    // the latest ad call begins with HideBanner.
    EXPECT_EQ(world.ads->calls.back().rfind("HideBanner", 0), 0u);
}

// Builds its own world because turning pages takes more than the twelve records that fill a single
// page.
TEST(AchievementSceneTest, OpensAtItsFirstPageTurnsWithItsButtonsAndGoesBack) {
    ScreensWorld big(25);
    big.progress = ScreensWorld::ProgressWith({});
    big.Boot();
    // The page is kept in a static of the scene class, so it can be set before the scene exists.
    // The page view must then report the same page.
    AchievementScene::m_Page() = 1;
    LevelManager::LoadScene("AchievementScene");
    big.Step(2);
    auto* view = big.Run().Objects().FindObjectOfType<RZPageView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentPage(), 1);
    // The turn gets forty frames, by which time the content has to stand exactly at its new
    // position.
    auto turned = big.PlayLines("press Canvas/NextBtn\nframes 40");
    ASSERT_TRUE(turned.ok) << turned.message;
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_FLOAT_EQ(view->content->anchoredPosition.x, -1200);
    auto back = big.PlayLines("press Canvas/BackBtn\nframes 2\nexpect-scene StageScene");
    EXPECT_TRUE(back.ok) << back.message;
}

}  // namespace

namespace {

class AchievementSteps : public ::testing::TestWithParam<escape::testing::StepCase> {};

// Every script runs against the same two earned ids, 4 and 9, so only the expected count in the
// script differs between the cases.
TEST_P(AchievementSteps, CountTheEarned) {
    ScreensWorld world;
    world.progress = ScreensWorld::ProgressWith({4, 9});
    world.Boot();
    escape::testing::ExpectOutcome(world.PlayLines(GetParam().script), GetParam());
}

// A wrong count reports the number found and lists the ids. A negative count or a word is refused
// as an argument, with a message that says nothing about the player's achievements. Letting a
// frame pass does not change the count.
INSTANTIATE_TEST_SUITE_P(
    Steps, AchievementSteps,
    ::testing::Values(escape::testing::StepCase{"two_earned", "expect-achievements 2", ""},
                      escape::testing::StepCase{"wrong_count", "expect-achievements 1", "found 2 earned (4, 9)"},
                      escape::testing::StepCase{"one_more_earned", "frames 1\nexpect-achievements 3",
                                                "found 2 earned (4, 9)"},
                      escape::testing::StepCase{"not_a_count", "expect-achievements -1",
                                                "N must be a whole number from 0"},
                      escape::testing::StepCase{"not_a_number", "expect-achievements many",
                                                "N must be a whole number from 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
