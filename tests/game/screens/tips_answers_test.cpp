// Tips and answers through their real buttons: the tip panel's state from
// the player's progress, unlocking the tip and then the answer through a
// rewarded video (complete, cut short, not permitted, not ready), the answer
// pages and their buttons, the texts by language, and the one handler that
// waits for a video's result.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/rz_dialog_manager.h"
#include "game/screens/ads_utils.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_image_gray.h"
#include "tests/game/screens/in_level_world.h"

namespace escape::testing {
namespace {

// Builds a save as JSON text. The arguments set only s1's flags; s2 is written with tip and answer
// both unlocked, so a test on s2 can go straight to its answer. The first piece is made a
// std::string so that the + signs join text.
std::string ProgressWith(bool isTip, bool isAnswer) {
    return std::string(R"({"IsFirst":true,"IsGuide":true,"SoundVolume":60,"IsSound":false,"Levels":{)") +
           R"("s1":{"ID":"s1","Type":1,"IsTip":)" + (isTip ? "true" : "false") + R"(,"IsAnswer":)" +
           (isAnswer ? "true" : "false") + R"(},"s2":{"ID":"s2","Type":1,"IsTip":true,"IsAnswer":true}},"Achievements":[]})";
}

class Tips : public ::testing::Test {
protected:
    // Plays the level and opens the tip panel from the HUD.
    void OpenTips(const std::string& level = "s1", const std::string& language = "en") {
        // The game reads its progress from s.world.progress, so a test that wants a particular
        // save must assign it before calling this helper.
        s.Start(level, language);
        s.Press("GameUI/TopBar/TipBtn");
        ASSERT_NE(Tip(), nullptr);
    }
    static TipPanel* Tip() { return InLevelWorld::Tips()->View(); }
    static AnswerPanel* Answer() { return InLevelWorld::Answers()->View(); }
    // True when every gray image under the button is grey. An empty list would pass the loop, so
    // it is reported as a failure first.
    static bool AnswerBtnGrey() {
        auto grays = Tip()->getAnswerBtn->Owner()->GetComponentsInChildren<RZImageGray>(true);
        EXPECT_FALSE(grays.empty());
        for (RZImageGray* g : grays)
            if (!g->IsGray()) return false;
        return true;
    }
    // Not the negation of AnswerBtnGrey: a button with one grey and one coloured image makes both
    // helpers return false, so a half-updated button fails either check.
    static bool AnswerBtnInColour() {
        for (RZImageGray* g : Tip()->getAnswerBtn->Owner()->GetComponentsInChildren<RZImageGray>(true))
            if (g->IsGray()) return false;
        return true;
    }
    // The messages of the native dialogs shown so far.
    static std::vector<std::string> Dialogs() {
        // Each entry joins the message and the close label, as in "No Permission! / close", so one
        // comparison covers both texts and the number of dialogs.
        std::vector<std::string> out;
        for (const auto& [id, d] : RZDialogManager::SP().Delegates()) out.push_back(d->Msg + " / " + d->Close);
        return out;
    }
    // Sums up the answer panel in one string: the text, the picture's sprite name in brackets, and
    // an arrow for each page button that is shown. A middle page gives "< Page two (Door) >"; a
    // lone page has no arrows, and a missing picture reads "(none)".
    std::string Page() {
        AnswerPanel* a = Answer();
        std::string page = a->TipText->text + " (" + (a->TipImg->sprite ? a->TipImg->sprite->name : "none") + ")";
        if (InLevelWorld::Shown(a->PreBtn)) page = "< " + page;
        if (InLevelWorld::Shown(a->NextBtn)) page += " >";
        return page;
    }
    InLevelWorld s;
};

TEST_F(Tips, ALockedLevelOffersTheTipAndADeadGreyAnswerButton) {
    OpenTips();
    TipPanel* tip = Tip();
    EXPECT_FALSE(InLevelWorld::Shown(tip->tipBox.Get()));
    EXPECT_TRUE(InLevelWorld::Shown(tip->getTipBtn));
    EXPECT_TRUE(InLevelWorld::Shown(tip->getAnswerBtn));
    EXPECT_FALSE(tip->getAnswerBtn->interactable());
    EXPECT_TRUE(AnswerBtnGrey());
    EXPECT_FALSE(InLevelWorld::Shown(tip->showAnswerBtn));
    // The video is set to complete, so a press that got through would unlock the answer. Without
    // this the unchanged save below would prove little.
    s.ads->answer = true;
    s.Press("GameUI/TipPanel/Box/GetAnswerBtn");
    EXPECT_FALSE(s.ads->calls.back() == "ShowRewardedVideo") << "the answer cannot be bought before the tip";
    EXPECT_FALSE(InLevelWorld::Saved("s1")->IsAnswer);
}

TEST_F(Tips, ATipUnlockedInAnEarlierRunIsShownWithTheAnswerButtonAlive) {
    s.world.progress = ProgressWith(true, false);
    OpenTips();
    TipPanel* tip = Tip();
    EXPECT_TRUE(InLevelWorld::Shown(tip->tipBox.Get()));
    EXPECT_EQ(tip->tipTxt->text, "Flip the switch first");
    EXPECT_FALSE(InLevelWorld::Shown(tip->getTipBtn));
    EXPECT_TRUE(tip->getAnswerBtn->interactable());
    EXPECT_TRUE(AnswerBtnInColour());
}

TEST_F(Tips, AWatchedVideoUnlocksTheTipAndACutShortOneNothing) {
    OpenTips();
    // A false answer stands for a video cut short. The same button is pressed again further down,
    // which also shows that the failed try left it working.
    s.ads->answer = false;
    s.Press("GameUI/TipPanel/Box/GetTipBtn");
    EXPECT_FALSE(InLevelWorld::Saved("s1")->IsTip);
    EXPECT_TRUE(InLevelWorld::Shown(Tip()->getTipBtn));
    EXPECT_TRUE(Dialogs().empty()) << "a video closed early says nothing";

    s.ads->answer = true;
    s.Press("GameUI/TipPanel/Box/GetTipBtn");
    EXPECT_TRUE(InLevelWorld::Saved("s1")->IsTip);
    EXPECT_TRUE(InLevelWorld::Shown(Tip()->tipBox.Get()));
    EXPECT_EQ(Tip()->tipTxt->text, "Flip the switch first");
    EXPECT_FALSE(InLevelWorld::Shown(Tip()->getTipBtn));
    EXPECT_TRUE(Tip()->getAnswerBtn->interactable());
    EXPECT_TRUE(AnswerBtnInColour());
    // The unlock reaches beyond the panel: the HUD's own tip button must change its picture too.
    EXPECT_EQ(InLevelWorld::Hud()->View()->TipBtn->m_image->sprite->name, "btn_tip_light");
}

TEST_F(Tips, UnlockingTheAnswerSwapsTheTipPanelForTheAnswerOnItsFirstPage) {
    s.world.progress = ProgressWith(true, false);
    OpenTips();
    // Created after the panel is open, so nothing raised while opening it enters the count.
    TagCount count{VTEvent::ShowRectADS};
    s.ads->answer = true;
    s.Press("GameUI/TipPanel/Box/GetAnswerBtn");
    EXPECT_TRUE(InLevelWorld::Saved("s1")->IsAnswer);
    EXPECT_FALSE(InLevelWorld::Shown(Tip()->Owner()));
    ASSERT_NE(Answer(), nullptr);
    EXPECT_TRUE(InLevelWorld::Shown(Answer()->Owner()));
    // The answer panel hangs under the HUD's view, which is why its buttons are pressed through
    // paths that start with GameUI.
    EXPECT_EQ(Answer()->Owner()->Parent(), InLevelWorld::Hud()->View()->Owner());
    // Pages are numbered from zero, so m_page 0 goes with "Page one".
    EXPECT_EQ(InLevelWorld::Answers()->m_page, 0);
    EXPECT_EQ(Page(), "Page one (Switch) >");
    EXPECT_EQ(count.Of("ShowRectADS"), 0) << "leaving for the answer is no close";

    // Opened again, the tip panel offers the answer to look at.
    s.Press("GameUI/AnswerPanel/Box/CloseBtn");
    s.Press("GameUI/TopBar/TipBtn");
    EXPECT_FALSE(InLevelWorld::Shown(Tip()->getAnswerBtn));
    EXPECT_TRUE(InLevelWorld::Shown(Tip()->showAnswerBtn));
}

TEST_F(Tips, ThreePagesOfferOnlyTheButtonsThatLeadSomewhere) {
    // With the answer already unlocked the panel offers ShowAnswerBtn, so the pages are reached
    // without any video.
    s.world.progress = ProgressWith(true, true);
    OpenTips();
    s.Press("GameUI/TipPanel/Box/ShowAnswerBtn");
    ASSERT_NE(Answer(), nullptr);
    EXPECT_EQ(Page(), "Page one (Switch) >");
    s.Press("GameUI/AnswerPanel/Box/NextBtn");
    EXPECT_EQ(Page(), "< Page two (Door) >");
    s.Press("GameUI/AnswerPanel/Box/NextBtn");
    EXPECT_EQ(Page(), "< Page three (Wall)");
    s.Press("GameUI/AnswerPanel/Box/PreBtn");
    EXPECT_EQ(Page(), "< Page two (Door) >");
    // Hidden and shown again, the same view keeps its page.
    s.Press("GameUI/AnswerPanel/Box/CloseBtn");
    s.Press("GameUI/TopBar/TipBtn");
    s.Press("GameUI/TipPanel/Box/ShowAnswerBtn");
    EXPECT_EQ(Page(), "< Page two (Door) >");
}

TEST_F(Tips, OnePageOffersNoPageButtons) {
    // The two flags belong to s1 and have no effect here; s2 is unlocked in every save that
    // ProgressWith builds.
    s.world.progress = ProgressWith(false, false);
    OpenTips("s2");
    s.Press("GameUI/TipPanel/Box/ShowAnswerBtn");
    ASSERT_NE(Answer(), nullptr);
    EXPECT_EQ(Page(), "The only page (Shelf)");
    EXPECT_EQ(Tip()->tipTxt->text, "Only English here");
}

TEST_F(Tips, ClosingTheTipPanelAsksForTheRectangleAdvertBack) {
    OpenTips();
    TagCount count{VTEvent::ShowRectADS};
    s.Press("GameUI/TipPanel/Box/CloseBtn");
    EXPECT_FALSE(InLevelWorld::Shown(Tip()->Owner()));
    EXPECT_EQ(count.Of("ShowRectADS"), 1);
}

TEST_F(Tips, TraditionalChineseShowsItsTextsWithEnglishAdvertMessages) {
    s.world.progress = ProgressWith(true, true);
    OpenTips("s1", "zh-HK");
    EXPECT_EQ(Tip()->tipTxt->text, "先撥開關");
    s.Press("GameUI/TipPanel/Box/ShowAnswerBtn");
    EXPECT_EQ(Page(), "第一頁 (Switch) >");
    s.Press("GameUI/AnswerPanel/Box/NextBtn");
    EXPECT_EQ(Page(), "< Page two (Door) >") << "a page without the language falls back to English";
    s.ads->permission = false;
    // Called directly and without a handler: a refused request has to show its dialog even when
    // nobody waits for a result. The message is English although the level texts on this language
    // are Chinese.
    AdsUtils::SP().ShowRewardedVideo(nullptr);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"No Permission! / close"});
}

// One way for a video to be refused. The dialog field holds the message and close label in the
// form that Dialogs() returns.
struct RefusalCase {
    const char* language;
    bool permission;
    bool ready;
    const char* dialog;
};

class TipsRefused : public Tips, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TipsRefused, SayWhyInADialogAndChangeNothing) {
    OpenTips("s1", GetParam().language);
    s.ads->permission = GetParam().permission;
    s.ads->ready = GetParam().ready;
    // A video that did play would count as watched and unlock the tip, so the untouched save below
    // shows that none was played.
    s.ads->answer = true;
    s.Press("GameUI/TipPanel/Box/GetTipBtn");
    EXPECT_EQ(Dialogs(), std::vector<std::string>{GetParam().dialog});
    // Searches the whole call log rather than its last entry, so a video requested at any point
    // fails the test.
    EXPECT_EQ(std::count(s.ads->calls.begin(), s.ads->calls.end(), "ShowRewardedVideo"), 0);
    EXPECT_FALSE(InLevelWorld::Saved("s1")->IsTip);
    EXPECT_TRUE(InLevelWorld::Shown(Tip()->getTipBtn));
}

// The ja row lacks both permission and a ready video and expects the permission message, so
// permission is checked first. It also shows the English texts standing in for a language without
// its own.
INSTANTIATE_TEST_SUITE_P(Messages, TipsRefused,
                         ::testing::Values(RefusalCase{"en", false, true, "No Permission! / close"},
                                           RefusalCase{"en", true, false, "No RewardedVideo! / close"},
                                           RefusalCase{"zh-CN", false, true, "没有权限，无法获得广告! / 关闭"},
                                           RefusalCase{"zh-CN", true, false, "视频广告未填充! / 关闭"},
                                           RefusalCase{"ja", false, false, "No Permission! / close"}));

// Handlers that count the results they receive.
struct Waiter {
    std::vector<bool> results;
    void On(const std::string& tag, RZArgs args) {
        EXPECT_EQ(tag, "RewardedVideoOverADS");
        // Must be fatal: it returns before args[0] is read from an empty list.
        ASSERT_EQ(args.size(), 1u);
        results.push_back(args[0].AsBool());
    }
};

TEST_F(Tips, ASecondRequestReplacesTheWaitingHandler) {
    s.Start();
    Waiter first, second;
    AdsUtils::SP().ShowRewardedVideo(RZEventHandler::Bind<&Waiter::On>(&first));
    AdsUtils::SP().ShowRewardedVideo(RZEventHandler::Bind<&Waiter::On>(&second));
    // Two results are delivered by hand. The first goes to the second waiter and empties the
    // handler, so the next one finds nobody and adds nothing to either list.
    s.ads->End(true);
    s.ads->End(true);
    EXPECT_TRUE(first.results.empty());
    EXPECT_EQ(second.results, std::vector<bool>{true}) << "one result, to the latest handler only";
    EXPECT_FALSE(static_cast<bool>(AdsUtils::SP().m_Handler));
}

TEST_F(Tips, TheUnlocksAreInTheSaveForTheNextRun) {
    s.world.progress = ProgressWith(true, false);
    OpenTips();
    s.ads->answer = true;
    s.Press("GameUI/TipPanel/Box/GetAnswerBtn");
    s.Frames(2);
    // Starts the game a second time. The save given at the top had IsAnswer false, so a true value
    // after this start can come only from the unlock.
    s.Start();
    auto saved = InLevelWorld::Saved("s1");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->IsTip);
    EXPECT_TRUE(saved->IsAnswer);
}

}  // namespace
}  // namespace escape::testing
