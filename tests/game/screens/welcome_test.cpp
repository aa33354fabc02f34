// The shipped welcome scene on the game booted as the executable boots it:
// the music, the sound switch (volumes, the progress and its save) and the
// start button.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/audio/rz_audio_manager.h"
#include "game/audio/rz_base_audio.h"
#include "game/data/vt_user_data_manager.h"
#include "game/ui/rz_button_toggle.h"
#include "tests/game/screens/shipped_game.h"

namespace escape::testing {
namespace {

constexpr const char* kToggle = "Canvas/SoundToggle";

// Gives an empty string when the image has no active sprite, so a missing picture shows up as a
// failed comparison and not as a null access.
std::string ToggleSprite(ShippedGame& game) {
    const Image* image = game.Find(kToggle)->GetComponent<Image>();
    return image->ActiveSprite() ? image->ActiveSprite()->path : std::string();
}

class WelcomeScene : public ::testing::Test {
protected:
    // A new folder for each test, so no save leaks from one to the next. As a fixture member it
    // outlives the ShippedGame that each test body creates on it.
    TempFolder data;
};

TEST_F(WelcomeScene, PlaysTheMusic) {
    ShippedGame game(data.Path());
    ASSERT_TRUE(game.Start("Welcome"));
    const RZBaseAudio* music = RZAudioManager::SP().Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->File(), "Bgm/bgm");
}

// The first fields describe the starting save and the number of presses; muted, volume and sprite
// are the state expected afterwards. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct SwitchCase {
    const char* name;
    bool startMuted;
    int presses;
    bool muted;
    int volume;
    const char* sprite;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SoundSwitch : public WelcomeScene, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitch, SetsBothVolumesAndSavesTheSetting) {
    const SwitchCase& c = GetParam();
    Progress progress{.open = {1}, .volume = c.startMuted ? 0 : 60, .muted = c.startMuted};
    ShippedGame game(data.Path(), progress);
    ASSERT_TRUE(game.Start("Welcome"));
    std::string presses;
    // Writes one script line per press. Two presses give "press Canvas/SoundToggle" twice,
    // followed by the single frame added below.
    for (int i = 0; i < c.presses; ++i) presses += std::string("press ") + kToggle + "\n";
    auto outcome = game.Play(presses + "frames 1\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    auto& users = VTUserDataManager::SP();
    // IsSound is true when the sound is off, the reverse of what the name suggests; the same holds
    // for the field in the save.
    EXPECT_EQ(users.IsSound(), c.muted);
    EXPECT_EQ(users.SoundVolume(), c.volume);
    EXPECT_EQ(RZAudioManager::SP().MusicVolume(), c.volume);
    EXPECT_EQ(RZAudioManager::SP().SoundVolume(), c.volume);
    EXPECT_EQ(game.Find(kToggle)->GetComponent<RZButtonToggle>()->isDisable(), c.muted);
    EXPECT_EQ(ToggleSprite(game), c.sprite);
    // Read while the game is still running, so the press itself must have led to the save, not the
    // shutdown.
    const UserData saved = SavedProgress();
    EXPECT_EQ(saved.IsSound, c.muted);
    EXPECT_EQ(saved.SoundVolume, c.volume);
}

// The last row starts from a save with volume 0 and still expects 60 after one press, so switching
// on sets the volume itself and does not bring back the saved one.
INSTANTIATE_TEST_SUITE_P(
    Presses, SoundSwitch,
    ::testing::Values(SwitchCase{"off", false, 1, true, 0, "SpriteAtlas/UIAtlas#btn_sound_off"},
                      SwitchCase{"off_and_on_again", false, 2, false, 60, "SpriteAtlas/UIAtlas#btn_sound_on"},
                      SwitchCase{"on_from_a_muted_save", true, 1, false, 60, "SpriteAtlas/UIAtlas#btn_sound_on"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WelcomeScene, AMutedSaveShowsTheSwitchOff) {
    // Nothing is pressed here: the switch, its picture and the music volume must all follow from
    // loading the save.
    ShippedGame game(data.Path(), Progress{.open = {1}, .volume = 0, .muted = true});
    ASSERT_TRUE(game.Start("Welcome"));
    EXPECT_TRUE(game.Find(kToggle)->GetComponent<RZButtonToggle>()->isDisable());
    EXPECT_EQ(ToggleSprite(game), "SpriteAtlas/UIAtlas#btn_sound_off");
    EXPECT_EQ(RZAudioManager::SP().MusicVolume(), 0);
}

TEST_F(WelcomeScene, StartOpensTheLevelSelect) {
    ShippedGame game(data.Path());
    ASSERT_TRUE(game.Start("Welcome"));
    auto outcome = game.Play("press Canvas/StartBtn\nframes 2\nexpect-scene StageScene\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

// The phone's back button ends the game through the plug-in, on the menus as everywhere.
class BackButton : public WelcomeScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackButton, EndsTheGame) {
    ShippedGame game(data.Path());
    ASSERT_TRUE(game.Start(GetParam()));
    // Makes sure the quit request seen at the end was caused by the key and was not there from the
    // start.
    ASSERT_FALSE(game.Run().QuitRequested());
    auto outcome = game.Play("key back\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(game.Run().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Menus, BackButton, ::testing::Values("Welcome", "StageScene"));

}  // namespace
}  // namespace escape::testing
