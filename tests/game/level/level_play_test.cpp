// A level won and lost through its own machine: a tap on the exit enters a
// state with VTGameWin (or VTGameLose), and the level flow's real listeners
// take it from there.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "tests/game/level/level_world.h"

namespace escape {
namespace {

using testing::LevelSceneJson;
using testing::LevelWorld;

// The exit at the camera's centre, tappable while "Armed"; a tap ends the level with `endAction`.
std::string ExitJson(const std::string& endAction) {
    return R"({"name": "Exit", "position": [0, 1.5, 0], "components": [
        {"class": "BoxCollider2D", "size": [2, 2]},
        {"class": "StateMachine", "states": [
          {"name": "Armed", "actions": [{"class": "VTClickEvent", "EventTarget": "self", "Event": "TAP"}],
           "transitions": [{"event": "TAP", "to": "End"}]},
          {"name": "End", "actions": [{"class": ")" +
           endAction + R"("}]}]}]})";
}

void TapCentre(LevelWorld& world) {
    Vec3 p = Camera::Main()->WorldToScreenPoint(Vec3(0, 1.5f, 0));
    world.Run().GetInput().PointerDown(0, Vec2(p.x, p.y));
    world.Step();
    world.Run().GetInput().PointerUp(0, Vec2(p.x, p.y));
    world.Step();
}

struct PlayCase {
    const char* what;
    const char* endAction;
    int progressAfter;      // of s1
    int nextAfter;          // of s2
    const char* panelShown;
};

class LevelPlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(LevelPlay, TappingTheExitEndsTheLevelThroughTheLevelFlow) {
    const PlayCase& c = GetParam();
    LevelWorld world;
    world.WriteScene("Level1", LevelSceneJson(1, 1, "", ExitJson(c.endAction)));
    world.Boot();
    world.Play("s1");
    world.Step();
    ASSERT_EQ(LevelWorld::ProgressOf("s1"), 1) << c.what;
    world.Events().Clear();

    TapCentre(world);
    EXPECT_EQ(LevelWorld::ProgressOf("s1"), c.progressAfter) << c.what;
    EXPECT_EQ(LevelWorld::ProgressOf("s2"), c.nextAfter) << c.what;
    EXPECT_EQ(world.Events().Of(RZUIEvent::UIShow), (std::vector<std::string>{c.panelShown})) << c.what;
    EXPECT_EQ(world.Events().Of("GameOver").size(), 1u) << c.what;
    // The level scene cleared its objects one frame after "GameOver".
    world.Step();
    EXPECT_EQ(world.Run().Find("Exit"), nullptr) << c.what;
    EXPECT_EQ(world.Run().Find("Level"), nullptr) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelPlay,
                         ::testing::Values(PlayCase{"won: recorded, the next level opened", "VTGameWin", 2, 1, "3"},
                                           PlayCase{"lost: nothing recorded", "VTGameLose", 1, 0, "4"}));

}  // namespace
}  // namespace escape
