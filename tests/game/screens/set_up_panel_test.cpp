// The settings panel over a level: the slider sets the music volume and the
// progress's volume (0 mutes) and is saved when the panel goes, opening and
// closing it writes nothing, a muted setting stays muted in the next run, and
// its buttons replay, go home, show the guide or swap to the tip panel.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "game/ui/rz_button_toggle.h"
#include "screens_world.h"

using namespace escape;
using escape::testing::ScreensWorld;

namespace {

// Each test gets a world of its own, booted and already one frame into level s1, because the panel
// is shown over a running level and hangs under that level's HUD.
class SetUpPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The document must be in place before Boot. With no achievements given, the other
        // defaults apply: volume 60, not muted, s1 open.
        world.progress = ScreensWorld::ProgressWith({});
        world.Boot();
        world.Play("s1");
        world.Step();
    }
    // Raises the show event, runs one frame and returns the controller's view, which is null if no
    // panel came up. The box is still scaling in at that point, so scripts wait 30 frames before
    // they press a button.
    SetUpPanel* Open() {
        ScreensWorld::Show(VTUIConfig::SetUpPanel);
        world.Step();
        return ScreensWorld::Settings()->View();
    }
    ScreensWorld world;
};

struct SliderCase {
    const char* name;
    float value;
    // The expected whole percentage, cut off and not rounded: 0.555 gives 55, and 0.004 gives 0,
    // which also mutes.
    int volume;
    bool muted;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderMoves : public SetUpPanelTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderMoves, SetMusicAndProgressVolumesAndMuteOnlyAtZero) {
    const SliderCase& c = GetParam();
    SetUpPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    int soundBefore = RZAudioManager::SP().SoundVolume();
    panel->SoundSlider->SetValue(c.value);
    EXPECT_EQ(RZAudioManager::SP().MusicVolume(), c.volume);
    EXPECT_EQ(RZAudioManager::SP().SoundVolume(), soundBefore) << "the effects volume waits for the next load";
    EXPECT_EQ(VTUserDataManager::SP().SoundVolume(), c.volume);
    // IsSound() reads the opposite way to its name: true means the sound is off.
    EXPECT_EQ(VTUserDataManager::SP().IsSound(), c.muted);
    EXPECT_EQ(panel->SoundToggle->isDisable(), c.muted);
    // Moving the slider only marks the setting as changed; the save is written when the panel
    // goes.
    EXPECT_TRUE(ScreensWorld::Settings()->m_soundDirty);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Values, SliderMoves,
                         ::testing::Values(SliderCase{"a_little_over_half", 0.555f, 55, false},
                                           SliderCase{"full", 1.0f, 100, false},
                                           SliderCase{"zero", 0.0f, 0, true},
                                           SliderCase{"below_one_percent", 0.004f, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetUpPanelTest, ShowsTheStoredSettingAndScalesItsBoxIn) {
    // The volume is changed in the user data before the panel exists, so the panel has to pick up
    // 0 by itself when it opens.
    VTUserDataManager::SP().SetSoundVolume(0);
    SetUpPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->SoundSlider->Value(), 0.0f);
    EXPECT_TRUE(panel->SoundToggle->isDisable());
    EXPECT_FALSE(ScreensWorld::Settings()->m_soundDirty) << "showing the stored volume is no change";
    EXPECT_LT(panel->Box->LocalScale().x, 1.0f);
    world.Step(40);
    EXPECT_FLOAT_EQ(panel->Box->LocalScale().x, 1.0f);
}

TEST_F(SetUpPanelTest, OpeningAndClosingWithoutTouchingWritesNothing) {
    // These frames let a write still pending from the start of the level finish, so that a file
    // found after the removal can only come from the panel.
    world.Step(2);
    std::filesystem::remove(ScreensWorld::SaveFile());
    Open();
    ScreensWorld::Hide(VTUIConfig::SetUpPanel);
    world.Step(3);
    EXPECT_FALSE(std::filesystem::exists(ScreensWorld::SaveFile()));
}

TEST_F(SetUpPanelTest, SoundTurnedOffStaysOffInTheNextRun) {
    world.Step(2);
    std::filesystem::remove(ScreensWorld::SaveFile());
    SetUpPanel* opened = Open();
    std::cerr << "PATH " << opened->Owner()->Path() << " hud " << (ScreensWorld::Ctrl(VTUIConfig::GameUI)->View() ? ScreensWorld::Ctrl(VTUIConfig::GameUI)->View()->Owner()->Path() : "none") << "\n";
    opened->SoundSlider->SetValue(0);
    EXPECT_FALSE(std::filesystem::exists(ScreensWorld::SaveFile())) << "saved when the panel goes, not before";
    // Closes through the real button, after the box has had 30 frames to reach full size.
    auto closed = world.PlayLines("frames 30\npress RZUICanvas/GameUI/SetUpPanel/Box/CloseBtn\nframes 2");
    ASSERT_TRUE(closed.ok) << closed.message;
    EXPECT_FALSE(ScreensWorld::Settings()->IsShow());
    EXPECT_TRUE(std::filesystem::exists(ScreensWorld::SaveFile()));

    // A second boot stands for the next launch. The effects volume, which a slider move leaves
    // alone, now takes the stored 0 as well.
    world.Boot();
    EXPECT_TRUE(VTUserDataManager::SP().IsSound());
    EXPECT_EQ(VTUserDataManager::SP().SoundVolume(), 0);
    EXPECT_EQ(RZAudioManager::SP().MusicVolume(), 0);
    EXPECT_EQ(RZAudioManager::SP().SoundVolume(), 0);
}

// Here no hide event is raised: the view is destroyed by the level's reload, and the change must
// still reach the disk. The controller outlives its view, so Settings() stays usable while View()
// is null.
TEST_F(SetUpPanelTest, DestroyedAfterAChangeSaves) {
    world.Step(2);
    std::filesystem::remove(ScreensWorld::SaveFile());
    Open()->SoundSlider->SetValue(0.3f);
    world.Play("s1");  // the level reloads; the HUD and the panel go with it
    world.Step(3);
    EXPECT_EQ(ScreensWorld::Settings()->View(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(ScreensWorld::SaveFile()));
}

}  // namespace

namespace {

// The panel's buttons, pressed as a finger would, and what each leads to.
struct ButtonCase {
    const char* name;
    // The button's object name under the panel's Box, appended to the script's path.
    const char* button;
    const char* scene;     // the scene afterwards
    bool settingsShown;
    bool guideShown;
    bool tipShown;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class SetUpButtons : public SetUpPanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(SetUpButtons, LeadWhereTheySay) {
    const ButtonCase& c = GetParam();
    Open();
    world.Events().Clear();
    // For the help case this plays "press RZUICanvas/GameUI/SetUpPanel/Box/HelpBtn", then two
    // frames, then "expect-scene Level1"; a wrong scene fails the outcome.
    auto pressed = world.PlayLines(std::string("frames 30\npress RZUICanvas/GameUI/SetUpPanel/Box/") + c.button +
                                   "\nframes 2\nexpect-scene " + c.scene);
    ASSERT_TRUE(pressed.ok) << pressed.message;
    EXPECT_EQ(ScreensWorld::Settings()->IsShow(), c.settingsShown);
    EXPECT_EQ(ScreensWorld::Guide()->IsShow(), c.guideShown);
    EXPECT_EQ(ScreensWorld::Ctrl(VTUIConfig::TipPanel)->IsShow(), c.tipShown);
}

// Help leaves the settings panel open beneath the guide, while the other four buttons all end with
// it gone, whether hidden or taken away by a scene load.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SetUpButtons,
    ::testing::Values(ButtonCase{"help_shows_the_guide_over_it", "HelpBtn", "Level1", true, true, false},
                      ButtonCase{"answer_swaps_to_the_tip_panel", "AnswerBtn", "Level1", false, false, true},
                      ButtonCase{"replay_loads_the_level_again", "ReplayBtn", "Level1", false, false, false},
                      ButtonCase{"home_goes_to_the_welcome_scene", "HomeBtn", "Welcome", false, false, false},
                      ButtonCase{"close_hides_it", "CloseBtn", "Level1", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetUpPanelTest, GoesUnderTheHudAndTheGuideDrawsAboveItAndClosesWithItsButton) {
    SetUpPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto* hud = ScreensWorld::Ctrl(VTUIConfig::GameUI)->View();
    ASSERT_NE(hud, nullptr);
    // AdoptingHud moves the view under itself on the add-child event, which is why the script
    // paths run through GameUI/SetUpPanel. The guide sits directly under RZUICanvas instead.
    EXPECT_EQ(panel->Owner()->Parent(), hud->Owner());
    auto guided = world.PlayLines("frames 30\npress RZUICanvas/GameUI/SetUpPanel/Box/HelpBtn\nframes 2\n"
                                  "press RZUICanvas/GuidePanel/Box/CloseBtn\nframes 2");
    ASSERT_TRUE(guided.ok) << guided.message;
    EXPECT_FALSE(ScreensWorld::Guide()->IsShow());
    EXPECT_TRUE(ScreensWorld::Settings()->IsShow());
}

}  // namespace
