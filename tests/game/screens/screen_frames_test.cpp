// The menu screens in frames drawn off-screen at the reference portrait size:
// the achievement scene shows earned pictures in colour and the rest dark,
// the card appears where it slides to, the settings panel covers the level.
// With ESCAPE_TEST_SHOTS set the frames are also written there as PNGs.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/backend/backend.h"
#include "engine/core/scene_object.h"
#include "engine/render/pixel_image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ui/rz_button_scale.h"
#include "game/screens/achievement_card.h"
#include "game/screens/achievement_item.h"
#include "game/screens/achievement_scene.h"
#include "screens_world.h"

using namespace escape;
using escape::testing::ScreensWorld;

namespace {

class ScreenFrames : public ::testing::Test {
protected:
    void Boot(const std::vector<int>& achievements) {
        world.progress = ScreensWorld::ProgressWith(achievements);
        RunOptions options;
        options.screenWidth = 640;
        options.screenHeight = 1136;
        world.Boot(options);
        BackendOptions backendOptions;
        backendOptions.headless = true;
        backendOptions.draw = true;
        backend = CreateBackend(backendOptions);
        ASSERT_TRUE(backend->Open(world.Run()));
    }
    PixelImage Frame(const char* name, int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step();
        backend->Present(world.Run());
        if (const char* dir = std::getenv("ESCAPE_TEST_SHOTS"))
            backend->SaveFrame(world.Run(), std::filesystem::path(dir) / (std::string(name) + ".png"));
        auto image = backend->CaptureFrame(world.Run());
        EXPECT_TRUE(image.has_value());
        return image ? *image : PixelImage{};
    }
    // The frame's pixel at the centre of a UI object, raised by `up` canvas pixels.
    static Rgba At(const PixelImage& image, const SceneObject& object, float up = 0) {
        Vec2 p = ScreenCenterOf(object).value_or(Vec2{-1, -1});
        return image.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y + up));
    }
    static int Brightness(Rgba c) { return c.r + c.g + c.b; }

    ScreensWorld world;
    std::unique_ptr<Backend> backend;
};

TEST_F(ScreenFrames, TheAchievementSceneShowsTheEarnedInColourAndTheRestDark) {
    Boot({1, 5});
    LevelManager::LoadScene("AchievementScene");
    PixelImage frame = Frame("achievement_scene", 3);
    auto* scene = world.Run().Objects().FindObjectOfType<AchievementScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_GE(scene->m_Items.size(), 5u);
    // In the medal's coloured band, between its ring and its edge.
    auto earned = At(frame, *scene->m_Items[0]->Owner(), 50);
    auto unearned = At(frame, *scene->m_Items[1]->Owner(), 50);
    EXPECT_GT(Brightness(earned), 400) << "earned: " << int(earned.r) << "," << int(earned.g) << "," << int(earned.b);
    EXPECT_LT(Brightness(unearned), 200) << "unearned: " << int(unearned.r) << "," << int(unearned.g) << ","
                                         << int(unearned.b);
    // The badges share their ring; the pictures inside them differ.
    bool differs = false;
    for (float up = -40; up <= 40; up += 4)
        differs |= At(frame, *scene->m_Items[4]->Owner(), up) != At(frame, *scene->m_Items[0]->Owner(), up);
    EXPECT_TRUE(differs) << "each achievement has its own picture";
}

TEST_F(ScreenFrames, TheCardComesIntoViewWithThePicture) {
    Boot({});
    world.Play("s1");
    ScreensWorld::Raise(VTEvent::Achievement, {RZArg(3)});
    auto* hud = ScreensWorld::Ctrl(VTUIConfig::GameUI)->View();
    ASSERT_NE(hud, nullptr);
    SceneObject* go = InstantiateTemplate("AchievementCard", hud->GetTransform());
    ASSERT_NE(go, nullptr);
    PixelImage before = Frame("card_before", 2);
    PixelImage after = Frame("card_after", 60);
    auto* card = go->GetComponent<AchievementCard>();
    SceneObject& picture = *card->m_Img->Owner();
    EXPECT_NE(At(before, picture, 44), At(after, picture, 44));
    EXPECT_GT(Brightness(At(after, picture, 44)), 400);
}

TEST_F(ScreenFrames, TheSettingsPanelCoversTheLevel) {
    Boot({});
    world.Play("s1");
    PixelImage level = Frame("level", 2);
    ScreensWorld::Show(VTUIConfig::SetUpPanel);
    PixelImage panel = Frame("settings_panel", 40);
    SetUpPanel* view = ScreensWorld::Settings()->View();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(At(level, *view->Box->Owner()), At(panel, *view->Box->Owner()));
    // Just inside the button's edge: its gold rim.
    EXPECT_GT(Brightness(At(panel, *view->ReplayBtn->Owner(), 46)), 450) << "the replay button is drawn";
}

TEST_F(ScreenFrames, TheGuideDrawsAboveTheSettingsPanel) {
    Boot({});
    world.Play("s1");
    ScreensWorld::Show(VTUIConfig::SetUpPanel);
    PixelImage settings = Frame("settings_under_guide", 40);
    ScreensWorld::Show(VTUIConfig::GuidePanel);
    PixelImage guide = Frame("guide_panel", 2);
    SetUpPanel* view = ScreensWorld::Settings()->View();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(At(settings, *view->ReplayBtn->Owner(), 30), At(guide, *view->ReplayBtn->Owner(), 30));
}

}  // namespace
