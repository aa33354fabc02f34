// The win and lose panels over the finished test level, through their real
// buttons: the end picture, the panel's sound, the rectangle advert in its
// box (and out of the way of the tip panel), and next, replay and home with
// the panel gone one frame later.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/audio/rz_audio_manager.h"
#include "game/ui/rz_button_scale.h"
#include "tests/game/screens/in_level_world.h"

namespace escape::testing {
namespace {

// Plays the test level to a win or a loss, then checks the panel that opens and where its buttons
// lead. Play, Win1 and Lose1 end the level through its own objects, and Press then taps the panel
// and runs one more frame, in which the panel has to be gone. A test that goes on to another round
// runs two frames first, as Start does, so that the new level is up before it is played. The
// adapter's call log is kept for the whole test, so the expected advert lists grow from check to
// check.
class EndPanels : public ::testing::Test {
protected:
    // The picture the panel's TagImg shows, "" when TagImg is hidden.
    template <class View>
    static std::string Picture(View* view) {
        // Three outcomes stay apart: "" for a hidden image, "(none)" for a visible one without a
        // sprite, otherwise the sprite's name.
        Image* image = view->TagImg.Get();
        if (!InLevelWorld::Shown(image->Owner())) return "";
        return image->sprite ? image->sprite->name : "(none)";
    }
    InLevelWorld s;
};

TEST_F(EndPanels, AWinShowsItsPictureAndTheNextWinWithoutOneShowsNone) {
    s.Start("s1");
    // The switch's own click is over before the door ends the level.
    ASSERT_TRUE(s.Play("tap Stage1/Switch\nwait 0.8\nexpect-stage 2").ok);
    // Taken once the switch's sound has ended, so the difference of one below belongs to the
    // panel. Win1 waits just 0.3 seconds after the switch, which is why the steps are written out
    // here.
    const size_t soundsBefore = RZAudioManager::SP().SoundCount();
    ASSERT_TRUE(s.Play("tap Stage2/Door\nframes 2").ok);
    GameWinPanel* view = InLevelWorld::Win()->View();
    // A view that never loaded becomes a null object, which Shown reports as false, so the test
    // stops here before the view is used.
    ASSERT_TRUE(InLevelWorld::Shown(view ? view->Owner() : nullptr));
    EXPECT_EQ(Picture(view), "Door");
    EXPECT_TRUE(InLevelWorld::Win()->UserData().IsNull()) << "the picture is consumed by the show";
    EXPECT_EQ(RZAudioManager::SP().SoundCount(), soundsBefore + 1) << "the panel's sound, once";
    // RectCalls cuts off everything from " at ", so this checks the order of calls; the position
    // is compared separately below.
    EXPECT_EQ(s.ads->RectCalls(), std::vector<std::string>{"ShowBanner rect"});
    EXPECT_NE(std::find(s.ads->calls.begin(), s.ads->calls.end(), "HideBanner banner"), s.ads->calls.end());
    // Placed where the panel's box is, as the main camera sees it.
    const Vec3 box = view->AdsBox->Position();
    // Rebuilds the adapter's log entry as text. std::to_string writes six decimals, so the match
    // holds to that precision.
    const std::string placed = "ShowBanner rect at " + std::to_string(box.x) + "," + std::to_string(box.y) + " with a camera";
    EXPECT_NE(std::find(s.ads->calls.begin(), s.ads->calls.end(), placed), s.ads->calls.end())
        << placed << " among " << ::testing::PrintToString(s.ads->calls);

    s.Press("GameWinPanel/Box/Buttons/NextBtn");
    EXPECT_EQ(s.world.SceneName(), "Level2");
    ASSERT_NE(LevelManager::SP().CurLevelVo(), nullptr);
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s2") << "next plays the level's NextID";
    EXPECT_FALSE(InLevelWorld::Win()->IsUILoaded()) << "the panel is gone a frame after next";
    // Leaving through next must also take the advert down, or it would stay over the new level.
    EXPECT_EQ(s.ads->RectCalls(), (std::vector<std::string>{"ShowBanner rect", "HideBanner rect"}));

    s.Frames(2);
    s.Win1();
    GameWinPanel* fresh = InLevelWorld::Win()->View();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, view) << "a later win loads a fresh view";
    // The first win showed "Door", so an empty result also proves that the earlier picture is not
    // carried over.
    EXPECT_EQ(Picture(fresh), "") << "level 2 passes no picture";
}

TEST_F(EndPanels, ReplayAfterAWinPlaysTheSameLevelAgain) {
    s.Start("s1");
    s.Win1();
    s.Press("GameWinPanel/Box/Buttons/ResetBtn");
    EXPECT_EQ(s.world.SceneName(), "Level1");
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s1");
    EXPECT_FALSE(InLevelWorld::Win()->IsUILoaded());
    s.Frames(2);
    ASSERT_NE(s.world.Level(), nullptr);
    // The win was reached on stage 2, so stage 1 shows that the level was loaded anew and not
    // resumed.
    EXPECT_EQ(s.world.Level()->m_CurStage, 1);
    EXPECT_TRUE(InLevelWorld::Hud()->IsUILoaded()) << "the replayed level has its HUD again";
}

TEST_F(EndPanels, HomeFromAWinGoesToTheLevelSelect) {
    s.Start("s1");
    s.Win1();
    s.Press("GameWinPanel/Box/Buttons/HomeBtn");
    EXPECT_EQ(s.world.SceneName(), LevelManager::kStageScene);
    EXPECT_FALSE(InLevelWorld::Win()->IsUILoaded());
}

TEST_F(EndPanels, TheTipPanelTakesTheRectangleAdvertAwayWhileItIsOpenAndHomeEndsIt) {
    s.Start("s1");
    s.Lose1();
    GameLosePanel* view = InLevelWorld::Lose()->View();
    ASSERT_TRUE(InLevelWorld::Shown(view ? view->Owner() : nullptr));
    EXPECT_EQ(Picture(view), "Shelf");
    EXPECT_FALSE(InLevelWorld::Hud()->IsUILoaded()) << "the HUD went with the level";

    s.Press("GameLosePanel/Box/Buttons/TipBtn");
    TipPanel* tip = InLevelWorld::Tips()->View();
    ASSERT_NE(tip, nullptr);
    // In play the tip panel is a child of the HUD. That parent is gone after a loss, so the lose
    // panel takes its place, and the path of the CloseBtn press below depends on it.
    EXPECT_EQ(tip->Owner()->Parent(), view->Owner()) << "with the HUD gone the tip panel lives under the lose panel";
    EXPECT_EQ(s.ads->RectCalls(), (std::vector<std::string>{"ShowBanner rect", "HideBanner rect"}));

    s.Press("GameLosePanel/TipPanel/Box/CloseBtn");
    // Closing hides the tip panel without destroying it, so its owner can still be read here.
    EXPECT_FALSE(InLevelWorld::Shown(tip->Owner()));
    EXPECT_EQ(s.ads->RectCalls(), (std::vector<std::string>{"ShowBanner rect", "HideBanner rect", "ShowBanner rect"}));

    s.Press("GameLosePanel/Box/Buttons/HomeBtn");
    EXPECT_EQ(s.world.SceneName(), LevelManager::kStageScene);
    EXPECT_FALSE(InLevelWorld::Lose()->IsUILoaded());
    EXPECT_FALSE(InLevelWorld::Tips()->IsUILoaded()) << "the tip panel went with the lose panel";
    // Two pairs in order: shown with the lose panel, hidden for the tip panel, shown again when
    // that closes, hidden on the way home.
    EXPECT_EQ(s.ads->RectCalls(),
              (std::vector<std::string>{"ShowBanner rect", "HideBanner rect", "ShowBanner rect", "HideBanner rect"}));
    // A listener left behind by the closed panel would answer this with a fifth call.
    InLevelWorld::Raise(VTEvent::ShowRectADS);
    EXPECT_EQ(s.ads->RectCalls().size(), 4u) << "a closed lose panel no longer listens";
}

TEST_F(EndPanels, ThePanelGoesAtTheEndOfTheTapsFrameAndAReplayedLossLoadsAFreshOne) {
    s.Start("s1");
    s.Lose1();
    GameLosePanel* first = InLevelWorld::Lose()->View();
    // The frame of the click and the frame of the panel's destruction.
    struct Frames {
        uint64_t clicked = 0, destroyed = 0;
        bool loadedAtDestroy = false;
        void OnDestroy(const std::string&, RZArgs args) {
            // The event is raised for other panels too, so the id is checked, and the empty test
            // comes first because args[0] needs an argument.
            if (args.empty() || args[0].AsInt() != VTUIConfig::GameLosePanel) return;
            destroyed = RunContext::Current().Frames().FrameCount();
            // Sampled inside the event, because by the time Press returns the panel is already
            // unloaded.
            loadedAtDestroy = InLevelWorld::Lose()->IsUILoaded();
        }
    } frames;
    first->ResetBtn->onClick.AddListener([&frames] { frames.clicked = RunContext::Current().Frames().FrameCount(); });
    RZEventManager::SP().AddEvent<&Frames::OnDestroy>(RZUIEvent::UIDestory, &frames);
    s.Press("GameLosePanel/Box/Buttons/ResetBtn");
    RZEventManager::SP().RemoveAllEvent(&frames);
    // Zero means the click was never seen. Without this check, two untouched zeros would pass the
    // comparison that follows.
    ASSERT_NE(frames.clicked, 0u);
    EXPECT_EQ(frames.destroyed, frames.clicked) << "closed at the end of the frame of the tap";
    EXPECT_TRUE(frames.loadedAtDestroy) << "still there until then";
    EXPECT_FALSE(InLevelWorld::Lose()->IsUILoaded());

    s.Frames(2);
    // The trap is on stage 1, so this second loss also needs the replay to have put the level back
    // at its start.
    s.Lose1();
    GameLosePanel* second = InLevelWorld::Lose()->View();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(InLevelWorld::Shown(second->Owner()));
}

}  // namespace
}  // namespace escape::testing
