// The level manager: starting levels by id, what "next" leads to (the record's
// next level, the level-over handler after "s29" and "s30"), the win record,
// replays, the level commands and the level select.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"
#include "tests/game/level/level_world.h"

namespace escape {
namespace {

using testing::LevelSceneJson;
using testing::LevelWorld;

// Each TEST_F gets a new world that is not yet booted, so a test can still change scenes, progress
// or the command before calling Boot.
struct LevelManagerTest : ::testing::Test {
    LevelWorld world;
};

size_t LinesWith(const LogCapture& log, std::string_view fragment) {
    size_t n = 0;
    // A line counts once however often it contains the fragment, since the comparison adds either
    // 0 or 1.
    for (const auto& l : log.Lines()) n += l.text.find(fragment) != std::string::npos;
    return n;
}

// --- Next level ------------------------------------------------------------------------

struct NextCase {
    const char* name;
    const char* current;
    // No entry and an entry of 0 are kept apart, because the route after "s29" is tested for both.
    std::optional<int> s30;  // the user's entry for "s30" (none: no entry)
    const char* scene;       // the scene after "next"
    const char* level;       // the current level after "next"
};
// GoogleTest finds this by argument type, so it has to stay in the namespace of NextCase. Without
// it, a failing case would be printed as raw bytes.
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

class NextLevelRoutes : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevelRoutes, AsTheWinPanelsNextButton) {
    const NextCase& c = GetParam();
    LevelWorld world;
    std::vector<std::pair<std::string, int>> levels{{"s1", 1}, {c.current, 1}};
    // When "s30" is itself the current level it is already in the list, and a second entry for the
    // same id would make the progress ambiguous.
    if (c.s30 && std::string(c.current) != "s30") levels.push_back({"s30", *c.s30});
    // The progress is set before Boot, so that the game starts with it.
    world.progress = LevelWorld::ProgressJson(true, levels);
    world.Boot();
    world.Play(c.current);
    ASSERT_EQ(LevelManager::SP().CurLevelVo()->ID, c.current);
    LevelManager::SP().NextLevel();
    world.Step();
    EXPECT_EQ(world.SceneName(), c.scene);
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, c.level);
}

// "s6" simply follows its record to "s7". "s29" depends on the user's entry for "s30": none or 0
// leads to the level select, 1 or 2 to Level30, and an unknown value such as 7 leaves the level as
// it is. "s30" leads to the level select, and "s3" stays put. Going to the level select does not
// change the current level, which is why those rows still expect "s29" or "s30".
INSTANTIATE_TEST_SUITE_P(Cases, NextLevelRoutes,
                         ::testing::Values(NextCase{"RecordsNextId", "s6", std::nullopt, "Level7", "s7"},
                                           NextCase{"S29WithoutAnEntryForS30", "s29", std::nullopt,
                                                    "StageScene", "s29"},
                                           NextCase{"S29WithS30OfType0", "s29", 0, "StageScene", "s29"},
                                           NextCase{"S29WithS30Open", "s29", 1, "Level30", "s30"},
                                           NextCase{"S29WithS30Won", "s29", 2, "Level30", "s30"},
                                           NextCase{"S29WithS30OfAnUnknownType", "s29", 7, "Level29", "s29"},
                                           NextCase{"AfterS30", "s30", std::nullopt, "StageScene", "s30"},
                                           NextCase{"AnotherLastLevel", "s3", std::nullopt, "Level3", "s3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, NextWithoutALevelOverHandlerDoesNothing) {
    world.Boot();
    world.Play("s29");
    // Boot has left a handler connected, as the routes above show. "s29" goes on only through that
    // handler, so removing it leaves NextLevel with nothing to do.
    LevelManager::SP().LevelOverAction.DisconnectAll();
    LevelManager::SP().NextLevel();
    world.Step();
    EXPECT_EQ(world.SceneName(), "Level29");
    EXPECT_FALSE(world.Run().Scenes().HasPendingLoad());
}

TEST_F(LevelManagerTest, LevelOverHandlersAreAddedAndRemoved) {
    world.Boot();
    world.Play("s3");
    auto& over = LevelManager::SP().LevelOverAction;
    // The game's own handler is removed first, so that only the counting one answers. "s3" is used
    // because NextLevel calls the handler for it.
    over.DisconnectAll();
    int calls = 0;
    // The returned id is the only way to take out this one handler later, so it must be kept.
    uint64_t id = over.Connect([&] { ++calls; });
    LevelManager::SP().NextLevel();
    EXPECT_EQ(calls, 1);
    over.Disconnect(id);
    LevelManager::SP().NextLevel();
    EXPECT_EQ(calls, 1);
    // A level with a next level never reaches the handler.
    over.Connect([&] { ++calls; });
    // The counting handler is connected again, yet calls stays at 1, because "s1" leads to "s2" by
    // its record.
    world.Play("s1");
    LevelManager::SP().NextLevel();
    world.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s2");
}

TEST_F(LevelManagerTest, NextBeforeAnyLevelDoesNothing) {
    world.Boot();
    LevelManager::SP().NextLevel();
    world.Step();
    EXPECT_EQ(LevelManager::SP().CurLevelVo(), nullptr);
    EXPECT_EQ(world.SceneName(), "StageScene");
}

// --- Creating levels --------------------------------------------------------------------

TEST_F(LevelManagerTest, CreateLevelKeepsACopyOfTheRecordAndLoadsItsScene) {
    world.Boot();
    EXPECT_EQ(LevelManager::SP().CurLevelVo(), nullptr);
    world.Play("s6");
    const LevelVo* copy = LevelManager::SP().CurLevelVo();
    const LevelVo* table = LevelVoCfgMgr::SP().GetConfig("s6");
    ASSERT_NE(copy, nullptr);
    // The manager holds a record of its own, at another address than the table's, so the two must
    // not be compared by pointer.
    EXPECT_NE(copy, table);
    EXPECT_EQ(copy->ID, "s6");
    EXPECT_EQ(copy->Path, "Level6");
    EXPECT_EQ(copy->Order, 5);
    EXPECT_EQ(copy->AnswerID, 6);
    EXPECT_EQ(copy->NextID, "s7");
    EXPECT_EQ(copy->LockType, 0);
    EXPECT_EQ(world.SceneName(), "Level6");
    // The record survives scene loads.
    LevelManager::SP().BackLevelScene();
    world.Step();
    EXPECT_EQ(world.SceneName(), "StageScene");
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s6");
}

TEST_F(LevelManagerTest, CreateLevelOfAnIdNotInTheTableLogsOneLineAndChangesNothing) {
    world.Boot();
    world.Play("s1");
    // The capture starts after "s1" has been played, so the single line counted below comes from
    // the failed CreateLevel. Checking the total as well as the quoted id rules out any further
    // message.
    LogCapture log;
    LevelManager::SP().CreateLevel("s99");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(LinesWith(log, "\"s99\""), 1u);
    EXPECT_FALSE(world.Run().Scenes().HasPendingLoad());
    world.Step();
    EXPECT_EQ(world.SceneName(), "Level1");
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s1");
}

// --- Winning ------------------------------------------------------------------------------

TEST_F(LevelManagerTest, LevelWinMarksTheLevelWonAndOpensTheNextOnceOnly) {
    world.Boot();
    world.Play("s1");
    ASSERT_EQ(LevelWorld::ProgressOf("s1"), 1);
    // Winning raises "s1" from 1, open, to 2, won, and gives "s2" the value 1.
    LevelWorld::Raise(VTEvent::LevelWin);
    EXPECT_EQ(LevelWorld::ProgressOf("s1"), 2);
    EXPECT_EQ(LevelWorld::ProgressOf("s2"), 1);
    // Counted after the first win has opened "s2", so the comparison below catches any entry added
    // by the second win.
    size_t entries = VTUserDataManager::SP().Data().Levels.size();
    world.Step();  // the save
    // Winning a won level again changes nothing and opens nothing new.
    LevelWorld::Raise(VTEvent::LevelWin);
    EXPECT_EQ(LevelWorld::ProgressOf("s1"), 2);
    EXPECT_EQ(LevelWorld::ProgressOf("s3"), 0);
    EXPECT_EQ(VTUserDataManager::SP().Data().Levels.size(), entries);
    // The frame above has already carried out the first save. A save pending here could only come
    // from the repeated win.
    EXPECT_FALSE(RZExecuteMgr::SP().IsPending(VTExecuteTag::SaveUserData));
    // The win was saved: the next start of the game has it.
    world.Boot();
    EXPECT_EQ(LevelWorld::ProgressOf("s1"), 2);
    EXPECT_EQ(LevelWorld::ProgressOf("s2"), 1);
}

TEST_F(LevelManagerTest, LevelWinBeforeAnyLevelRecordsNothing) {
    world.Boot();
    // Started after Boot, so that messages from starting up are not counted with the one about the
    // win.
    LogCapture log;
    LevelWorld::Raise(VTEvent::LevelWin);
    EXPECT_EQ(LevelWorld::ProgressOf("s1"), 1);
    EXPECT_EQ(LinesWith(log, "LevelWin"), 1u);
}

// --- Replay, home and the commands --------------------------------------------------------------

// A door machine in the props, to see a replay start it over.
std::string DoorMachine() {
    // The door has no way back from Open to Closed, so finding it Closed after a replay means that
    // a new machine was started.
    return R"({"name": "Door", "components": [{"class": "StateMachine", "fsmName": "Door", "startState": "Closed",
      "states": [{"name": "Closed", "transitions": [{"event": "OPEN", "to": "Open"}]}, {"name": "Open"}]}]})";
}

TEST_F(LevelManagerTest, ReplayLoadsTheLevelAfresh) {
    // Replaces the Level2 scene before Boot with one that holds the door.
    world.WriteScene("Level2", LevelSceneJson(3, 1, "", DoorMachine()));
    world.Boot();
    world.Play("s2");
    // Kept only to compare addresses after the reload. The object belongs to the scene that the
    // replay throws away, so it must not be used after that.
    LevelScene* first = world.Level();
    auto* door = world.Run().Find("Door")->GetComponent<StateMachine>();
    door->SendEvent("OPEN");
    // Together with the open door, this moves the level away from its beginning. With the argument
    // 1 the level goes from stage 1 to stage 2, and the assertions below make sure of both changes
    // before the replay.
    LevelWorld::Raise(VTEvent::ChangeStage, {RZArg(1)});
    world.Step();
    ASSERT_EQ(door->ActiveStateName(), "Open");
    ASSERT_EQ(world.Level()->m_CurStage, 2);

    LevelManager::SP().ResetLevel();
    world.Step();
    EXPECT_EQ(world.SceneName(), "Level2");
    ASSERT_NE(world.Level(), nullptr);
    EXPECT_NE(world.Level(), first);
    EXPECT_EQ(world.Run().Find("Door")->GetComponent<StateMachine>()->ActiveStateName(), "Closed");
    // The current stage is held in the level scene, in the transition and in a global, and the
    // camera position goes with it. A replay has to bring all four back, or they would disagree
    // about where the player is.
    EXPECT_EQ(world.Level()->m_CurStage, 1);
    EXPECT_EQ(world.Transition()->CurStage(), 1);
    EXPECT_EQ(LevelWorld::GlobalStage(), 1);
    EXPECT_FLOAT_EQ(world.CameraPosition().x, 0);
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s2");
}

TEST_F(LevelManagerTest, BackLevelSceneLoadsTheLevelSelect) {
    world.Boot();
    world.Play("s1");
    LevelManager::SP().BackLevelScene();
    world.Step();
    EXPECT_EQ(world.SceneName(), "StageScene");
}

TEST_F(LevelManagerTest, TheBaseCommandHasNothingToLoadOnLoadLevel) {
    world.Boot();
    world.Play("s1");
    // With the default command, CreateLevel has already loaded the level's scene, so this call
    // must not queue a second load.
    LevelManager::SP().LoadLevel();
    EXPECT_FALSE(world.Run().Scenes().HasPendingLoad());
}

TEST_F(LevelManagerTest, ATransitionSceneCommandGoesThroughItsScene) {
    // The command is supplied as a factory, and it has to be set before Boot to take the place of
    // the default one.
    world.command = [] { return std::make_unique<LevelTransitionSceneCommand>("Loading"); };
    world.Boot();
    LevelManager::SP().CreateLevel("s2");
    world.Step();
    EXPECT_EQ(world.SceneName(), "Loading");
    // The record is already that of "s2" while the scene is still "Loading". LoadLevel relies on
    // this, as it is given no id.
    EXPECT_EQ(LevelManager::SP().CurLevelVo()->ID, "s2");
    // The transition scene asks for the level when it is done.
    LevelManager::SP().LoadLevel();
    world.Step();
    EXPECT_EQ(world.SceneName(), "Level2");
    // A replay loads the level straight away.
    LevelManager::SP().BackLevelScene();
    world.Step();
    LevelManager::SP().ResetLevel();
    world.Step();
    EXPECT_EQ(world.SceneName(), "Level2");
    // The settings panel's replay goes to the command directly, with the same effect.
    LevelManager::SP().Command().ResetLevel();
    world.Step();
    EXPECT_EQ(world.SceneName(), "Level2");
}

}  // namespace
}  // namespace escape
