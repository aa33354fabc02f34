// The small test level, won and lost by its scripts as a player plays it: a
// switch on the first stage opens the door on the second. The level uses the
// game's click, animator, stage, schedule, audio, touch-ban and end actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/script/step_registry.h"
#include "engine/fsm/state_machine.h"
#include "engine/ui/canvas.h"
#include "tests/game/level/level_world.h"
#include "tests/support/files.h"
#include "tests/support/script_play.h"

namespace escape::testing {
namespace {

// Plays a small level from its own scene file and scripts, then checks the progress, the order of
// the ending events and what is left in the scene. The fixture's constructor fills the asset
// folder, boots the world, plays "s1" and advances one frame, so a test body starts with the level
// already running. Scripts and test code drive that same world, and EndOfLevelLog listens beside
// them on the shared event manager. A log therefore has to be created before the script whose
// ending it records.
const std::filesystem::path kLevelDir = std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/game/level/test_level";

// The tags that end a level, in the order they are raised.
class EndOfLevelLog {
public:
    static constexpr const char* kTags[] = {"GameTouchBan", "LevelWin", "RZUIUserData", "RZUIShow", "GameOver"};
    EndOfLevelLog() {
        for (const char* tag : kTags) RZEventManager::SP().AddEvent<&EndOfLevelLog::OnEvent>(tag, this);
    }
    // The subscriptions hold a pointer to this log, so they have to go before it does. Without a
    // current run the manager is left alone.
    ~EndOfLevelLog() {
        if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
    }
    std::vector<std::string> tags;

private:
    // Only neighbouring repeats are merged: RZUIShow, RZUIShow is logged once, but a tag that
    // returns after a different one is logged again.
    void OnEvent(const std::string& tag, RZArgs) {
        // A panel's show is said again once its view has loaded; the order is of first mentions.
        if (tags.empty() || tags.back() != tag) tags.push_back(tag);
    }
};

class TestLevel : public ::testing::Test {
protected:
    TestLevel() {
        world.assets.Write("Resources/RZEngineConfig.json",
                           std::string(R"({"m_AssemblyName": ")") + LevelWorld::kLaunchModule +
                               R"(", "m_LaunchClassName": ")" + LevelWorld::kLaunchClass +
                               R"(", "m_UseEventSystem": true})");
        world.WriteScene("Level1", ReadTextFile(kLevelDir / "TestLevel.json"));
        world.UseStageButtonHud();
        std::filesystem::create_directories(world.assets.Root() / "Resources/Sprites");
        // The copy creates the Sample folder itself but not its parents, which is why
        // Resources/Sprites is made first.
        std::filesystem::copy(std::filesystem::path(ESCAPE_ASSETS_DIR) / "Resources/Sprites/Sample",
                              world.assets.Root() / "Resources/Sprites/Sample",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(world.assets.Root() / "Resources/Sfx");
        std::filesystem::copy_file(std::filesystem::path(ESCAPE_SOURCE_DIR) / "tests/engine/audio/data/tone_half_second.ogg",
                                   world.assets.Root() / "Resources/Sfx/click.ogg");
        RegisterPlaySteps(steps);
        // Config, scene, HUD, sprites and sound are all in place by now, and the script steps are
        // registered before a script can need them.
        world.Boot();
        world.Play("s1");
        world.Step();
    }

    script::ScriptOutcome PlayScript(const char* name) {
        // The qualified name is needed: a plain PlayScript would find this member, which hides the
        // free function. The lambda lets the script advance this fixture's world.
        return testing::PlayScript(ReadTextFile(kLevelDir / name), name, steps, world.Run(), [this] { world.Step(); });
    }

    // The names of the active scene's root objects that are still there.
    std::vector<std::string> SceneRoots() {
        std::vector<std::string> names;
        for (SceneObject* o : world.Run().Objects().RootObjects(world.Run().Scenes().Active().handle))
            if (!o->IsDestroyRequested()) names.push_back(o->Name());
        return names;
    }

    // A missing object and an object without a machine give the same text, so a wrong path fails
    // the comparison instead of dereferencing null.
    std::string StateOf(const char* path) {
        SceneObject* o = world.Run().Find(path);
        auto* machine = o ? o->GetComponent<StateMachine>() : nullptr;
        return machine ? machine->ActiveStateName() : "(no machine)";
    }

    LevelWorld world;
    script::StepRegistry steps;
};

TEST_F(TestLevel, IsWonByItsScript) {
    EndOfLevelLog log;
    auto outcome = PlayScript("win.script");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(log.tags, (std::vector<std::string>{"GameTouchBan", "LevelWin", "RZUIUserData", "RZUIShow", "GameOver"}));
    EXPECT_EQ(LevelWorld::ProgressOf("s1"), 2) << "the level is passed";
    EXPECT_EQ(LevelWorld::ProgressOf("s2"), 1) << "its next level is open";
    EXPECT_EQ(SceneRoots(), (std::vector<std::string>{"Main Camera"})) << "one frame after the end only the camera is left";
}

TEST_F(TestLevel, IsLostByItsOtherScript) {
    EndOfLevelLog log;
    auto outcome = PlayScript("lose.script");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // The same order as a win, without LevelWin.
    EXPECT_EQ(log.tags, (std::vector<std::string>{"GameTouchBan", "RZUIUserData", "RZUIShow", "GameOver"}));
    EXPECT_EQ(LevelWorld::ProgressOf("s1"), 1) << "a lost level stays open";
    EXPECT_EQ(SceneRoots(), (std::vector<std::string>{"Main Camera"}));
}

// A win leaves only the camera in the scene, so the machines found afterwards must come from the
// level that ResetLevel loads again. Stage and camera have to be back at the start too.
TEST_F(TestLevel, ReplayStartsEveryMachineAfresh) {
    ASSERT_TRUE(PlayScript("win.script").ok);
    LevelManager::SP().ResetLevel();
    world.Step(2);
    EXPECT_EQ(world.SceneName(), "Level1");
    EXPECT_EQ(StateOf("Stage1/Switch"), "Off");
    EXPECT_EQ(StateOf("Stage1/Trap"), "Waiting");
    EXPECT_EQ(StateOf("Stage2/Door"), "Closed");
    ASSERT_NE(world.Level(), nullptr);
    EXPECT_EQ(world.Level()->m_CurStage, 1);
    EXPECT_FLOAT_EQ(world.CameraPosition().x, 0);
}

}  // namespace
}  // namespace escape::testing
