// The game's script steps on a level booted through the director: each passes
// where the game is as the step says, and fails with the line, the step and
// what was found where it is not.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/script/script_runner.h"
#include "engine/fsm/state_machine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "game/screens/game_ui.h"
#include "game/screens/game_ui_ctrl.h"
#include "game/ui/rz_button_scale.h"
#include "tests/game/level/level_world.h"
#include "tests/support/script_play.h"

namespace escape {
namespace {

using script::Script;
using script::ScriptHost;
using script::SplitScript;
using script::StepRegistry;
using testing::LevelSceneJson;
using testing::LevelWorld;
using testing::TransitionMachineJson;

// Null when the HUD's controller does not exist. The cases below that change the button use the
// result unchecked, so they need a level being played.
GameUI* GameUiView() {
    auto* hud = RZUIMananger::SP().GetUICtrl<GameUICtrl>(VTUIConfig::GameUI);
    return hud ? hud->View() : nullptr;
}

// Three stages; a canvas with a button ("Menu", whose icon lies over its
// centre), a button under an overlay, an inactive one; a door machine, an
// object of two machines, one named with a space and one whose states hold spaces.
std::string GameScene() {
    // Overlay shares Covered's position, is larger (600x400 against 300x150) and comes later among
    // the children, so a tap on Covered lands on it. Icon has an Image of its own in the middle of
    // Menu, so a press there has to reach the button through its child. Pressed has no size and
    // only records the click: Menu's onClick calls Flip on its Toggle.
    return LevelSceneJson(3, 1,
                          TransitionMachineJson("Transition") + ", " + TransitionMachineJson("Logic", "Play"),
                          R"({"name": "Door", "components": [{"class": "StateMachine", "fsmName": "Door",
        "startState": "Closed", "states": [{"name": "Closed"}, {"name": "Open"}]}]},
      {"name": "Big Door", "components": [{"class": "StateMachine", "fsmName": "Big",
        "startState": "Shut", "states": [{"name": "Shut"}]}]},
      {"name": "Gate", "components": [{"class": "StateMachine", "fsmName": "Gate",
        "startState": "S 2", "states": [{"name": "S 2"}, {"name": "S 3"}]}]},
      {"name": "Canvas", "layer": 5, "rect": {}, "components": [
        {"class": "Canvas", "renderMode": 1, "worldCamera": {"object": "Camera"}},
        {"class": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"class": "GraphicRaycaster"}],
       "children": [
        {"name": "Menu", "rect": {"anchoredPosition": [0, -500], "sizeDelta": [300, 150]},
         "components": [{"class": "Image"},
           {"class": "Button", "onClick": [{"target": "Canvas/Menu/Pressed", "component": "Toggle", "method": "Flip"}]}],
         "children": [
           {"name": "Icon", "rect": {"sizeDelta": [60, 60]}, "components": [{"class": "Image"}]},
           {"name": "Pressed", "rect": {"sizeDelta": [0, 0]}, "components": [{"class": "Toggle"}]}]},
        {"name": "Covered", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [300, 150]},
         "components": [{"class": "Image"}, {"class": "Button"}]},
        {"name": "Overlay", "rect": {"anchoredPosition": [0, 300], "sizeDelta": [600, 400]},
         "components": [{"class": "Image"}]},
        {"name": "Hidden", "active": false, "rect": {"sizeDelta": [100, 100]}, "components": [{"class": "Image"}]}]})");
}

// GoogleTest builds a new fixture for each test, so the level, the progress and the recorded
// events that one test changes do not come from another's world object.
struct GameStepsTest : ::testing::Test {
    LevelWorld world;
    StepRegistry steps;

    // Every test starts on stage 1 of the three-stage level s2. The scene is written under the
    // name Level2, which is the scene s2 opens, and has to be in place before Play asks for it.
    void SetUp() override {
        testing::RegisterPlaySteps(steps);
        // The real HUD, whose stage buttons the stage step presses.
        world.UseStageButtonHud();
        world.WriteScene("Level2", GameScene());
        world.Boot();
        world.Play("s2");
        world.Step();
    }
    // The script is checked first, so a mistyped one is reported as such and not mistaken for a
    // step that failed. The name given here is the one in the expected messages, as in
    // "t.script:1:". The callback lets the runner advance this world frame by frame.
    script::ScriptOutcome Play(const std::string& text) {
        EXPECT_EQ(Problem(text), "") << text;
        return testing::PlayScript(text, "t.script", steps, world.Run(), [this] { world.Step(); });
    }
    // Checks the text against the registered steps without playing it; an empty result means that
    // nothing is wrong with it.
    std::string Problem(const std::string& text) { return testing::ScriptProblem(text, "t.script", steps); }
    // Find and GetComponent are used unchecked, so this holds only while the scene from GameScene
    // is loaded.
    bool MenuPressed() { return world.Run().Find("Canvas/Menu/Pressed")->GetComponent<Toggle>()->isOn; }
};

using testing::StepCase;

// Adds a parameter to the shared fixture, so the table cases run through TEST_P while tests that
// need their own code use GameStepsTest directly.
class GameSteps : public GameStepsTest, public ::testing::WithParamInterface<StepCase> {};

// The third field of a StepCase is the text expected in the failure message, and an empty one
// marks a script that must pass. Many cases give only the part after "found", others the whole
// message to pin the line number and the step too.
TEST_P(GameSteps, PassOrSayWhatTheyFound) {
    testing::ExpectOutcome(Play(GetParam().script), GetParam());
}

// The step taps the element as a player would, so what lies on top matters: an icon inside the
// button still presses it, while a separate overlay takes the tap and is named in the message. An
// object without a UI rectangle, a path that leads nowhere and an inactive element each get their
// own reason.
INSTANTIATE_TEST_SUITE_P(
    Press, GameSteps,
    ::testing::Values(StepCase{"OnItsIcon", "press Canvas/Menu\n", ""},
                      StepCase{
                          "Covered", "press Canvas/Covered\n",
                          "t.script:1: press Canvas/Covered: found the tap landing on \"Canvas/Overlay\""},
                      StepCase{"NotUi", "press Door\n", "found \"Door\" is no UI element (use tap)"},
                      StepCase{"Missing", "press Canvas/Nothing\n", "found no object at \"Canvas/Nothing\""},
                      StepCase{"Inactive", "press Canvas/Hidden\n", "found \"Canvas/Hidden\" inactive"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Stages, GameSteps,
    ::testing::Values(
        StepCase{"NextThenPrevious",
                 "expect-stage 1\nstage next\nexpect-stage 2\nstage previous\nexpect-stage 1\n", ""},
        StepCase{"ToTheLast", "stage next\nstage next\nexpect-stage 3\n", ""},
        StepCase{"ExpectAnotherStage", "frames 1\nexpect-stage 2\n",
                 "t.script:2: expect-stage 2: found stage 1 of 3"},
        StepCase{"PreviousOnTheFirst", "stage previous\n", "found stage 1 of 3: no previous stage"},
        StepCase{"NextOnTheLast", "stage next\nstage next\nstage next\n",
                 "t.script:3: stage next: found stage 3 of 3: no next stage"}),
    [](const auto& info) { return std::string(info.param.name); });

// An expectation looks at the events raised by the last step that did something, and checking does
// not use them up: several expectations in a row see the same events. A step such as "frames 1"
// starts a new span, after which the earlier ChangeStage no longer counts.
INSTANTIATE_TEST_SUITE_P(
    Events, GameSteps,
    ::testing::Values(
        StepCase{"RaisedByTheStep", "stage next\nexpect-event ChangeStage\n", ""},
        StepCase{
            "ARowOfExpectationsLooksAtTheSameStep",
            "stage next\nexpect-event ChangeStage\nexpect-stage 2\nexpect-event VTUI_GameUI_UpdateStageBtn\n",
            ""},
        StepCase{
            "NotSinceTheLastStep", "stage next\nframes 1\nexpect-event ChangeStage\n",
            "t.script:3: expect-event ChangeStage: found no \"ChangeStage\" raised since the previous step"},
        StepCase{"NeverRaised", "stage next\nexpect-event GameOver\n", "found no \"GameOver\" raised"}),
    [](const auto& info) { return std::string(info.param.name); });

// The names stand for numbers: locked is 0, open is 1 and won is 2. The fixture is playing s2, yet
// s2 is still locked, so starting a level this way does not change its progress.
INSTANTIATE_TEST_SUITE_P(
    Progress, GameSteps,
    ::testing::Values(StepCase{"ByName", "expect-progress s1 open\nexpect-progress s2 locked\n", ""},
                      StepCase{"ByNumber", "expect-progress s1 1\nexpect-progress s2 0\n", ""},
                      StepCase{"Other", "expect-progress s1 won\n",
                               "t.script:1: expect-progress s1 won: found s1 open (1)"},
                      StepCase{"Locked", "expect-progress s3 2\n", "found s3 locked (0)"},
                      StepCase{"NotALevel", "expect-progress s99 open\n",
                               "found no level \"s99\" in the level table"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last word is the state and what comes before it is the path, which is why "Big Door Shut"
// needs no quotes. A state that holds a space does, as with "S 2". Level carries two machines, so
// its path alone is ambiguous and the name follows after #.
INSTANTIATE_TEST_SUITE_P(
    Machines, GameSteps,
    ::testing::Values(
        StepCase{"TheOnlyMachine", "expect-machine Door Closed\n", ""},
        StepCase{"ByName", "expect-machine Level#Transition Idle\nexpect-machine Level#Logic Idle\n", ""},
        StepCase{"APathWithASpace", "expect-machine Big Door Shut\n", ""},
        StepCase{"AStateWithASpaceQuoted", "expect-machine Gate \"S 2\"\nexpect-machine Big Door \"Shut\"\n", ""},
        StepCase{"AnotherStateWithASpace", "expect-machine Gate \"S 3\"\n",
                 "t.script:1: expect-machine Gate \"S 3\": found the machine \"Gate\" in the state \"S 2\""},
        StepCase{"AnotherState", "expect-machine Door Open\n",
                 "t.script:1: expect-machine Door Open: found the machine \"Door\" in the state \"Closed\""},
        StepCase{"TwoMachinesUnnamed", "expect-machine Level Idle\n",
                 "found 2 machines on \"Level\" (\"Transition\", \"Logic\"): name one as PATH#NAME"},
        StepCase{"NoSuchMachine", "expect-machine Level#Fade Idle\n",
                 "found no machine \"Fade\" on \"Level\" (it has \"Transition\", \"Logic\")"},
        StepCase{"NoMachine", "expect-machine Props Idle\n", "found no state machine on \"Props\""},
        StepCase{"NoObject", "expect-machine Attic Idle\n", "found no object at \"Attic\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture is already in Level2, so the first case has to leave one level for another, and the
// second goes there and back. An id outside the level table fails before any scene is looked for.
INSTANTIATE_TEST_SUITE_P(
    Levels, GameSteps,
    ::testing::Values(StepCase{"OpensItsScene", "level s1\nexpect-scene Level1\nexpect-stage 1\n", ""},
                      StepCase{"FromOneToAnother", "level s1\nlevel s2\nexpect-scene Level2\nexpect-stage 1\n", ""},
                      StepCase{"NotALevel", "level s99\n",
                               "t.script:1: level s99: found no level \"s99\" in the level table"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStepsTest, ALevelWhoseSceneIsMissingSaysSo) {
    // The level table still lists s3 while its file is gone, so the failure comes from loading the
    // scene and not from looking up the level. The file can go this late because s3 has not been
    // opened yet.
    std::filesystem::remove(world.assets.Root() / "Scenes/Level3.json");
    auto outcome = Play("level s3\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("level s3: found the scene \"Level3\" not loading: scenes: there is no scene \"Level3\""),
              std::string::npos)
        << outcome.message;
    EXPECT_EQ(world.SceneName(), "Level2") << "the level being played stays";
}

TEST_F(GameStepsTest, PressTapsThroughTheEventSystem) {
    // Shows that the toggle starts off, so finding it on afterwards can only come from the press.
    ASSERT_FALSE(MenuPressed());
    ASSERT_TRUE(Play("press Canvas/Menu\n").ok);
    EXPECT_TRUE(MenuPressed());
}

TEST_F(GameStepsTest, StagePressesTheHudsButtons) {
    // Drops what was recorded while the fixture started the level, so the list below holds only
    // what the two steps raised.
    world.Events().Clear();
    ASSERT_TRUE(Play("stage next\nstage previous\n").ok);
    // The argument is the direction of the change, 1 for next and -1 for previous, not the number
    // of the stage reached.
    EXPECT_EQ(world.Events().Of("ChangeStage"), (std::vector<std::string>{"1", "-1"}));
}

TEST_F(GameStepsTest, StageOnlyWhereThePlayerCanPressTheButton) {
    // What a level or the HUD does to the button, and what the step then finds.
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* script;
        const char* found;
        size_t changes;  // stage changes before the step that fails
    } cases[] = {
        {"box hidden by a level",
         [] { LevelWorld::Raise(VTEvent::VTUI_GameUI_VisbleStageBtnBox, {RZArg(false), RZArg(2)}); },
         "stage next\n", "t.script:1: stage next: found the next-stage button hidden: the HUD does not offer it now", 0},
        {"button hidden",
         [] { GameUiView()->NextStageBtn->Owner()->SetActive(false); }, "stage next\n",
         "found the next-stage button hidden: the HUD does not offer it now", 0},
        {"button greyed", [] { GameUiView()->NextStageBtn->Setinteractable(false); }, "stage next\n",
         "found the next-stage button shown but not taking presses", 0},
    };
    // The cases share one world, so each opens s2 again and first checks that it is on stage 1;
    // otherwise a button hidden by one case could decide the result of the next. The change comes
    // after that, because the HUD's view is looked up when the change is called.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Play("s2");
        world.Step();
        ASSERT_TRUE(Play("expect-stage 1\n").ok);
        c.change();
        // Cleared after the change, so that only events raised by the script itself are counted.
        world.Events().Clear();
        auto outcome = Play(c.script);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.message.find(c.found), std::string::npos) << outcome.message;
        EXPECT_EQ(world.Events().Of("ChangeStage").size(), c.changes)
            << "no stage change where the button cannot be pressed";
    }
}

// Winning s1 does two things, both checked here: s1 goes from open to won, and s2, locked until
// then, opens.
TEST_F(GameStepsTest, ProgressFollowsAWin) {
    world.Play("s1");
    LevelWorld::Raise(VTEvent::LevelWin);
    auto outcome = Play("expect-progress s1 won\nexpect-progress s2 open\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

TEST_F(GameStepsTest, MachinesNotStartedOrOffSaySo) {
    // Closed is the start state, and the same script passes while the machine is enabled, so the
    // failure is due to the disabling alone.
    world.Run().Find("Door")->GetComponent<StateMachine>()->SetEnabled(false);
    auto outcome = Play("expect-machine Door Closed\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("found the machine \"Door\" disabled"), std::string::npos)
        << outcome.message;
}

// Going back from the level puts StageScene in place of the level's scene, and the step after it
// lets that change take effect. Both stage steps must then say that there is no level here instead
// of reporting a stage.
TEST_F(GameStepsTest, LevelStepsOutsideALevelSaySo) {
    LevelManager::SP().BackLevelScene();
    world.Step();
    for (const char* text : {"stage next\n", "expect-stage 1\n"}) {
        auto outcome = Play(text);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.message.find("found no LevelScene in the scene \"StageScene\""), std::string::npos)
            << outcome.message;
    }
}

// The message differs from the one for the last stage of a longer level: here there is no stage to
// change to in either direction.
TEST_F(GameStepsTest, AOneStageLevelHasNoStageButtons) {
    world.Play("s1");
    auto outcome = Play("stage next\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("found a level of one stage"), std::string::npos) << outcome.message;
}

// Calls Problem and not Play, since Play expects a script without problems. The first case pins
// the line number as well; the others look only for the part that explains the mistake. Stage
// numbers start at 1, so 0 is refused like a word.
TEST_F(GameStepsTest, BadArgumentsAreRefusedBeforeTheRun) {
    struct {
        const char* script;
        const char* problem;
    } cases[] = {
        {"stage sideways\n", "t.script:1: stage: say next or previous, not \"sideways\""},
        {"stage\n", "wrong arguments for \"stage\""},
        {"expect-stage 0\n", "N must be a stage number from 1"},
        {"expect-stage two\n", "N must be a stage number from 1"},
        {"expect-progress s1 finished\n", "TYPE must be locked, open, won, 0, 1 or 2, not \"finished\""},
        {"expect-progress s1\n", "wrong arguments for \"expect-progress\""},
        {"expect-event\n", "wrong arguments for \"expect-event\""},
        {"expect-machine Door\n", "wrong arguments for \"expect-machine\""},
        {"press\n", "wrong arguments for \"press\""},
    };
    for (const auto& c : cases)
        EXPECT_NE(Problem(c.script).find(c.problem), std::string::npos) << Problem(c.script);
}

}  // namespace
}  // namespace escape
