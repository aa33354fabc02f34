// The HUD over the test level, driven by taps on its real buttons: the title
// in each language, the stage buttons and their box's two hiding reasons,
// the touch ban, the tip button's light, the menu and tip buttons, the start
// button a level may ask for, the bag inside it and the drag layer.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/inventory/bag_panel.h"
#include "game/level/vt_help_utils.h"
#include "game/ui/rz_button_scale.h"
#include "tests/game/screens/in_level_world.h"

namespace escape::testing {
namespace {

// Boots the test level in a fresh world for each test, drives its HUD by presses or by raising the
// events it answers, then reads the live view and the recorded events. The world boots in Start,
// not with the fixture, so saved progress has to be set before that call. Press runs 30 frames
// before the tap and one after it, while Raise runs none, so a check straight after Raise proves
// an immediate effect. Listeners that tests put on the bus are local objects, so they are taken
// off before they go out of scope.
class Hud : public ::testing::Test {
public:
    // Asks the UI manager again on each call, so no pointer is kept to a view that may have gone
    // with its level.
    GameUI* View() { return InLevelWorld::Hud()->View(); }
    bool BoxShown() { return InLevelWorld::Shown(View()->StageBtnBox.Get()); }
    // The arguments recorded for ChangeStage since the log was last cleared, as text: "1" asks for
    // the next stage, "-1" for the previous one.
    std::vector<std::string> Changes() { return s.world.Events().Of("ChangeStage"); }
    // A missing sprite gives "(none)", so it fails as a readable mismatch instead of a null
    // dereference.
    std::string TipSprite() {
        auto& sprite = View()->TipBtn->m_image->sprite;
        return sprite ? sprite->name : "(none)";
    }
    InLevelWorld s;
};

struct TitleCase {
    const char* language;
    const char* title;
};
// GoogleTest finds this overload when it names a failing case; without it the struct would be
// printed as raw bytes.
inline void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.language; }

class HudTitle : public Hud, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(HudTitle, IsTheLevelsNumberAndNameInThePlayersLanguage) {
    s.Start("s1", GetParam().language);
    Text* title = View()->LevelTxt.Get();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, GetParam().title);
}

// The fr row covers a language without a title of its own, which gets the English one.
INSTANTIATE_TEST_SUITE_P(Languages, HudTitle,
                         ::testing::Values(TitleCase{"zh-CN", "1 上锁的书房"}, TitleCase{"zh-HK", "1 上鎖的書房"},
                                           TitleCase{"ja", "1 鍵のかかった書斎"}, TitleCase{"ko", "1 잠긴 서재"},
                                           TitleCase{"en", "1 The Locked Study"}, TitleCase{"fr", "1 The Locked Study"}));

TEST_F(Hud, NextHidesTheBoxAtOnceAndACameraStateKeepsItHiddenUntilItLetsGo) {
    s.Start();
    ASSERT_FALSE(InLevelWorld::Shown(View()->PreStageBtn)) << "stage 1 of 2 offers no previous stage";
    ASSERT_TRUE(InLevelWorld::Shown(View()->NextStageBtn));
    ASSERT_TRUE(BoxShown());
    s.world.Events().Clear();
    // Heard before the level scene moves the camera: what the box looks like
    // as the change is asked for, and a camera state hiding the box meanwhile.
    struct AtChange {
        Hud* test;
        std::vector<bool> boxShown;
        // The sample has to come before the Raise: afterwards the box would be hidden by reason 2
        // and would say nothing about the HUD's own hiding.
        void On(const std::string&, RZArgs) {
            boxShown.push_back(test->BoxShown());
            InLevelWorld::Raise(VTEvent::VTUI_GameUI_VisbleStageBtnBox, {RZArg(false), RZArg(2)});
        }
    } atChange{this, {}};
    RZEventManager::SP().AddEvent<&AtChange::On>(VTEvent::ChangeStage, &atChange);

    s.Press("GameUI/StageBtnBox/NextStageBtn");
    // The bus holds a pointer to a local object. Taking it off here also keeps the PreStageBtn
    // press below from hiding the box for reason 2 again.
    RZEventManager::SP().RemoveAllEvent(&atChange);
    EXPECT_EQ(Changes(), std::vector<std::string>{"1"});
    EXPECT_EQ(atChange.boxShown, std::vector<bool>{false}) << "the box hides as the change is asked for";
    ASSERT_EQ(s.world.Level()->m_CurStage, 2);
    // The two reasons overlap. The listener raised "false 2" first, then the transition's "true 1"
    // let go of reason 1 alone, so the tag still holds the camera's bit and the box stays hidden
    // although stage 2 is reached.
    EXPECT_EQ(s.world.Events().Of("VTUI_GameUI_VisbleStageBtnBox").back(), "true 1") << "the transition arrived";
    EXPECT_EQ(InLevelWorld::Hud()->m_VisbleTag, VTHelpUtils::StageVisbleBox_Camera_Mask);
    EXPECT_FALSE(BoxShown());
    // Releases the last reason held, and that is what brings the box back.
    InLevelWorld::Raise(VTEvent::VTUI_GameUI_VisbleStageBtnBox, {RZArg(true), RZArg(2)});
    EXPECT_TRUE(BoxShown());
    EXPECT_TRUE(InLevelWorld::Shown(View()->PreStageBtn)) << "the last stage offers the previous one";
    EXPECT_FALSE(InLevelWorld::Shown(View()->NextStageBtn));

    s.Press("GameUI/StageBtnBox/PreStageBtn");
    EXPECT_EQ(Changes(), (std::vector<std::string>{"1", "-1"}));
    EXPECT_EQ(s.world.Level()->m_CurStage, 1);
}

// Releasing must clear a reason's bit, not flip it: with the tag at 0, flipping for reason 2 would
// set the bit and hide the box.
TEST_F(Hud, LettingGoOfAReasonNeverSetChangesNothing) {
    s.Start();
    InLevelWorld::Raise(VTEvent::VTUI_GameUI_VisbleStageBtnBox, {RZArg(true), RZArg(2)});
    EXPECT_EQ(InLevelWorld::Hud()->m_VisbleTag, 0);
    EXPECT_TRUE(BoxShown());
}

// A state number sent with VTUI_GameUI_UpdateStageBtn and which of the two buttons should then be
// visible.
struct StageStateCase {
    int state;
    bool pre;
    bool next;
};
inline void PrintTo(const StageStateCase& c, std::ostream* os) { *os << "state " << c.state; }

class HudStageButtons : public Hud, public ::testing::WithParamInterface<StageStateCase> {};

TEST_P(HudStageButtons, FollowTheTransitionsState) {
    s.Start();
    InLevelWorld::Raise(VTEvent::VTUI_GameUI_UpdateStageBtn, {RZArg(GetParam().state)});
    EXPECT_EQ(InLevelWorld::Shown(View()->PreStageBtn), GetParam().pre);
    EXPECT_EQ(InLevelWorld::Shown(View()->NextStageBtn), GetParam().next);
}

// State 0 leaves next alone, 1 offers both and 2 leaves previous alone. The rows for -1 and 7 pin
// down that a number outside 0 to 2 hides both.
INSTANTIATE_TEST_SUITE_P(States, HudStageButtons,
                         ::testing::Values(StageStateCase{0, false, true}, StageStateCase{1, true, true},
                                           StageStateCase{2, true, false}, StageStateCase{-1, false, false},
                                           StageStateCase{7, false, false}));

TEST_F(Hud, AOneStageLevelNeverShowsStageButtons) {
    s.Start("s3");
    EXPECT_FALSE(InLevelWorld::Shown(View()->PreStageBtn));
    EXPECT_FALSE(InLevelWorld::Shown(View()->NextStageBtn));
    // Showing the box must not switch its buttons on: the box becomes visible with both of them
    // still hidden.
    InLevelWorld::Raise(VTEvent::VTUI_GameUI_VisbleStageBtnBox, {RZArg(true), RZArg(1)});
    EXPECT_TRUE(BoxShown());
    EXPECT_FALSE(InLevelWorld::Shown(View()->PreStageBtn));
    EXPECT_FALSE(InLevelWorld::Shown(View()->NextStageBtn));
}

TEST_F(Hud, ATouchBanLeavesTheStageButtonsVisibleButDead) {
    s.Start();
    s.world.Events().Clear();
    // The argument says whether touches are allowed, so false starts the ban and true, further
    // down, lifts it.
    InLevelWorld::Raise(VTEvent::GameTouchBan, {RZArg(false)});
    s.Press("GameUI/StageBtnBox/NextStageBtn");
    EXPECT_TRUE(InLevelWorld::Shown(View()->NextStageBtn));
    EXPECT_TRUE(Changes().empty());
    EXPECT_TRUE(BoxShown());
    InLevelWorld::Raise(VTEvent::GameTouchBan, {RZArg(true)});
    // The same press as before now gets through. The single "1" in the log also shows that the
    // banned tap was dropped, not kept for later.
    s.Press("GameUI/StageBtnBox/NextStageBtn");
    EXPECT_EQ(Changes(), std::vector<std::string>{"1"});
}

TEST_F(Hud, UnlockingATipWhilePlayingLightsTheTipButtonAtOnce) {
    s.Start();
    EXPECT_EQ(TipSprite(), "btn_tip");
    // No frame runs between this call and the check, so the HUD has to react to the change itself
    // and not to a later update.
    VTUserDataManager::SP().ChangeLevelDataTip("s1");
    EXPECT_EQ(TipSprite(), "btn_tip_light");
}

TEST_F(Hud, ALevelWithAnAnswerUnlockedEarlierStartsLit) {
    // Set before Start, which fills in its own progress only when none is given. IsTip is false
    // here, so the unlocked answer alone has to light the button.
    s.world.progress = R"({"IsFirst":true,"IsGuide":true,"SoundVolume":60,"IsSound":false,"Levels":{)"
                       R"("s1":{"ID":"s1","Type":1,"IsTip":false,"IsAnswer":true}},"Achievements":[]})";
    s.Start();
    EXPECT_EQ(TipSprite(), "btn_tip_light");
}

TEST_F(Hud, TheTipAndMenuButtonsOpenTheirPanels) {
    s.Start();
    s.Press("GameUI/TopBar/MenuBtn");
    // The log holds earlier shows too, so the last entry is the one this press caused.
    EXPECT_EQ(s.world.Events().Of(RZUIEvent::UIShow).back(), "7");
    s.Press("GameUI/TopBar/TipBtn");
    TipPanel* tip = InLevelWorld::Tips()->View();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Owner()->Parent(), View()->Owner()) << "the tip panel lives under the HUD";
    EXPECT_TRUE(InLevelWorld::Shown(tip->Owner()));
}

TEST_F(Hud, TheStartButtonShowsOnRequestAndStartsTheLevelOnce) {
    s.Start();
    ASSERT_FALSE(InLevelWorld::Shown(View()->PushBtn));
    int starts = 0;
    struct Counter {
        int* n;
        void On(const std::string&, RZArgs) { ++*n; }
    } counter{&starts};
    // Counts the start events on the bus, so the test sees what a tap asks for and not just that
    // the button disappears.
    RZEventManager::SP().AddEvent<&Counter::On>(LaunchEventTags::StartEvent, &counter);

    auto door = RunContext::Current().GetResources().Load<Sprite>("Sprites/Sample/Door");
    InLevelWorld::Raise(LaunchEventTags::ShowStartBtn, {RZArg(door)});
    ASSERT_TRUE(InLevelWorld::Shown(View()->PushBtn));
    // The sprite handles are compared, so the button has to show the very sprite that was passed
    // in the event.
    EXPECT_EQ(View()->PushBtn->m_image->sprite, door);
    s.Press("GameUI/PushBtn");
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(InLevelWorld::Shown(View()->PushBtn));

    // Shown again without a picture: it keeps the last one.
    InLevelWorld::Raise(LaunchEventTags::ShowStartBtn, {RZArg()});
    EXPECT_EQ(View()->PushBtn->m_image->sprite, door);
    InLevelWorld::Raise(LaunchEventTags::HideStartBtn);
    EXPECT_FALSE(InLevelWorld::Shown(View()->PushBtn));
    // Hiding the button is not a start: the count stays at 1 from the single tap so far.
    EXPECT_EQ(starts, 1);

    // Asked for twice without a hide between: one tap still starts the level once.
    InLevelWorld::Raise(LaunchEventTags::ShowStartBtn, {RZArg()});
    InLevelWorld::Raise(LaunchEventTags::ShowStartBtn, {RZArg()});
    s.Press("GameUI/PushBtn");
    // One from the first tap and one from this one. A click handler added at each of the two shows
    // would have made it 3.
    EXPECT_EQ(starts, 2);
    EXPECT_FALSE(InLevelWorld::Shown(View()->PushBtn));
    // The fixture's world outlives this function's locals, so the bus must not keep a pointer to
    // the counter.
    RZEventManager::SP().RemoveAllEvent(&counter);
}

TEST_F(Hud, HoldsTheBagAndIsTheDragLayerWhileTheLevelLasts) {
    s.Start();
    BagPanel* bag = RZUIMananger::SP().GetUICtrl<BagPanelCtrl>(VTUIConfig::BagPanel)->View();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->Owner()->Parent(), View()->Owner());
    // The drag layer is the HUD's own transform, so it has to become null when the HUD goes;
    // otherwise it would point at a destroyed object.
    EXPECT_EQ(VTHelpUtils::ItemDragLayer(), View()->GetTransform());
    s.Lose1();
    EXPECT_EQ(VTHelpUtils::ItemDragLayer(), nullptr) << "the HUD went with the level";
    EXPECT_FALSE(InLevelWorld::Hud()->IsUILoaded());
}

}  // namespace
}  // namespace escape::testing
