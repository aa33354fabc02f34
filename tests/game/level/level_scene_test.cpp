// The level scene: the HUD, the transition's start, the guide once per
// installation, the adverts at every start, stage changes, clearing the scene
// after game over, and level scenes with bad data.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/level/vt_stage_transition_default.h"
#include "tests/game/level/level_world.h"

namespace escape {
namespace {

using testing::LevelSceneJson;
using testing::LevelWorld;
using testing::TransitionMachineJson;
using Lines = std::vector<std::string>;

// The camera's step in x from one stage to the next, the same value LevelWorld writes into
// VTConfig.json. Stage n is expected at kInterval * (n - 1), so stage 3 stands at x 17.1.
constexpr float kInterval = 8.55f;

struct LevelSceneTest : ::testing::Test {
    // Built anew for each test, with its own assets folder. No run exists until the test calls
    // Boot, so scenes and launch settings go in before that.
    LevelWorld world;
};

// Counts the error lines that contain every fragment, in whatever order they appear in the text.
// An empty list matches every error line.
size_t ErrorsWith(const LogCapture& log, std::initializer_list<std::string_view> fragments) {
    size_t n = 0;
    for (const auto& l : log.Lines()) {
        if (l.level != LogLevel::Error) continue;
        bool all = true;
        for (auto f : fragments) all = all && l.text.find(f) != std::string::npos;
        // The bool adds 1 for a full match and 0 otherwise.
        n += all;
    }
    return n;
}

// Counts the error lines whatever they say. Paired with ErrorsWith, a result of 1 from both proves
// that the expected error is the sole one.
size_t Errors(const LogCapture& log) {
    size_t n = 0;
    for (const auto& l : log.Lines()) n += l.level == LogLevel::Error;
    return n;
}

// --- Starting a level ---------------------------------------------------------------------

TEST_F(LevelSceneTest, StartShowsTheHudFirstThenPlacesTheCameraAndTheButtons) {
    // Three stages starting at the second, in place of the one-stage scene LevelWorld writes by
    // default. A start other than 1 makes the camera's first placement visible.
    world.WriteScene("Level2", LevelSceneJson(3, 2));
    world.Boot();
    // Drops whatever the boot to the level select logged, so the exact comparison below sees the
    // level's start alone.
    world.Events().Clear();
    world.Play("s2");
    // Each show request comes twice: the UI manager raises it again once the view has loaded.
    EXPECT_EQ(world.Events().lines, (Lines{"RZUIShow 1", "RZUIShow 1", "VTUI_GameUI_VisbleStageBtnBox true 1",
                                           "VTUI_GameUI_UpdateStageBtn 1", "RZUIShow 9", "RZUIShow 9"}));
    // ASSERT rather than EXPECT, because the next line dereferences the controller.
    ASSERT_NE(LevelWorld::Ctrl(VTUIConfig::GameUI), nullptr);
    EXPECT_TRUE(LevelWorld::Ctrl(VTUIConfig::GameUI)->IsUILoaded());
    EXPECT_EQ(world.Transition()->CurStage(), 2);
    EXPECT_EQ(LevelWorld::GlobalStage(), 2);
    EXPECT_NEAR(world.CameraPosition().x, kInterval, 1e-4f);
    // The scene file puts the camera at y 1.5 and z -10. Placing it for a stage must change x
    // alone.
    EXPECT_FLOAT_EQ(world.CameraPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(world.CameraPosition().z, -10);
    // Without a transition of its own the level gets the immediate one.
    EXPECT_NE(dynamic_cast<VTStageTransitionDefault*>(world.Transition()), nullptr);
    EXPECT_EQ(world.Transition()->Owner(), world.Level()->Owner());
}

TEST_F(LevelSceneTest, TheGuideShowsOnlyInTheFirstLevelEverStarted) {
    // No progress is preset and the data folder is new, so this boot counts as a first
    // installation.
    world.Boot();
    world.Play("s1");
    // Each show request comes twice: the UI manager raises it again once the view has loaded.
    EXPECT_EQ(world.Events().Of(RZUIEvent::UIShow), (Lines{"1", "1", "9", "9"}));
    EXPECT_TRUE(LevelWorld::Ctrl(VTUIConfig::GuidePanel)->IsUILoaded());
    // The flag is set in the user's data once the guide has been shown. It is what keeps the guide
    // away in the later starts below.
    EXPECT_TRUE(VTUserDataManager::SP().IsGuide());
    struct Then {
        const char* what;
        std::function<void()> start;
    } later[] = {
        {"a replay", [] { LevelManager::SP().ResetLevel(); }},
        {"the next level", [] { LevelManager::SP().NextLevel(); }},
        {"another level from the level select", [] { LevelManager::SP().CreateLevel("s6"); }},
    };
    // The starts run one after another in the same run: s1 again, then s2 as the NextID of s1,
    // then s6. Each expects the HUD's doubled show request and no "9".
    for (const Then& then : later) {
        world.Events().Clear();
        then.start();
        // The level manager's call only asks for the scene; this frame loads it and raises the
        // show events.
        world.Step();
        EXPECT_EQ(world.Events().Of(RZUIEvent::UIShow), (Lines{"1", "1"})) << then.what;
    }
    // A new start of the game on the same installation.
    world.Boot();
    // Boot made a new run on the same data folder, and no progress was preset to overwrite it. The
    // guide stays away only if the flag reached the disk.
    world.Play("s1");
    EXPECT_EQ(world.Events().Of(RZUIEvent::UIShow), (Lines{"1", "1"}));
}

TEST_F(LevelSceneTest, EveryStartAsksForTheBannerAndThenAnInterstitial) {
    world.Boot();
    world.Play("s1");
    // The recorder is shared with the advert manager, so calls appear here in the order they were
    // made, banner first.
    EXPECT_EQ(world.ads->calls, (Lines{"ShowBanner banner", "ShowInterstitial"}));
    LevelManager::SP().ResetLevel();
    world.Step();
    LevelManager::SP().NextLevel();
    world.Step();
    EXPECT_EQ(world.ads->calls, (Lines{"ShowBanner banner", "ShowInterstitial", "ShowBanner banner",
                                       "ShowInterstitial", "ShowBanner banner", "ShowInterstitial"}));
    // The banner's id as start-up may have changed it.
    world.ads->calls.clear();
    // Set after the launch and without another boot, so the replay passes only if the id is read
    // at each start rather than kept from the first one.
    VTADSManager::SetBannerAdsID("banner-zh");
    LevelManager::SP().ResetLevel();
    world.Step();
    EXPECT_EQ(world.ads->calls, (Lines{"ShowBanner banner-zh", "ShowInterstitial"}));
}

TEST_F(LevelSceneTest, ALevelPlaysWithoutAnAdvertAdapter) {
    // Must come before Boot, since the launch hands this pointer to VTADSManager::Init.
    world.ads = nullptr;
    world.Boot();
    world.Play("s1");
    EXPECT_EQ(VTADSManager::ADSAdapter(), nullptr);
    EXPECT_EQ(world.SceneName(), "Level1");
    EXPECT_NE(world.Level(), nullptr);
}

// --- Stage changes ------------------------------------------------------------------------

struct StageCase {
    const char* name;
    int total;
    int start;
    // The number of elements decides the meaning. Exactly two means an absolute stage in the
    // second, with the first ignored: {5, 1} goes to stage 1. One or three means a step in the
    // first, so {1, 0, 0} from stage 2 goes to 3. The result is held within 1 and total.
    std::vector<int> args;  // of "ChangeStage"
    int stage;              // reached
    Lines events;           // of the transition, in order
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the struct's raw bytes.
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class ChangeStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(ChangeStage, MovesTheCameraAndRefreshesTheButtons) {
    const StageCase& c = GetParam();
    LevelWorld world;
    world.WriteScene("Level2", LevelSceneJson(c.total, c.start));
    world.Boot();
    world.Play("s2");
    world.Events().Clear();
    // The element count is known only at run time, so the arguments are built in a vector and the
    // bus is called directly; LevelWorld::Raise takes a braced list.
    std::vector<RZArg> args(c.args.begin(), c.args.end());
    RZEventManager::SP().ExecuteEvent(VTEvent::ChangeStage, RZArgs(args.data(), args.size()));
    std::vector<std::string> transition;
    for (const auto& l : world.Events().lines) {
        // The log also holds the "ChangeStage" line raised by the test itself. Only the
        // transition's own events are compared.
        if (l.rfind("VTUI_", 0) == 0) transition.push_back(l);
    }
    EXPECT_EQ(transition, c.events);
    // The stage number lives in three places: the level's field, the transition and the global
    // state machine variable. All three must agree after every change, and also when nothing
    // changes.
    EXPECT_EQ(world.Level()->m_CurStage, c.stage);
    EXPECT_EQ(world.Transition()->CurStage(), c.stage);
    EXPECT_EQ(LevelWorld::GlobalStage(), c.stage);
    // No frame is stepped after the event, so the move must finish inside ExecuteEvent. Stage 4
    // gives 8.55 * 3 = 25.65.
    EXPECT_NEAR(world.CameraPosition().x, kInterval * static_cast<float>(c.stage - 1), 1e-4f);
    EXPECT_FLOAT_EQ(world.CameraPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(world.CameraPosition().z, -10);
}

// Comes first in every refresh. A case that expects no events at all must not raise this one
// either.
const char* kShown = "VTUI_GameUI_VisbleStageBtnBox true 1";

// The button value is 0 on the first stage, 2 on the last and 1 between them. A step stopped at
// either end still refreshes, while naming the current stage or giving no arguments raises
// nothing. INT_MAX added to stage 2 would not fit in an int, so that case also checks that the sum
// does not overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeStage,
    ::testing::Values(
        StageCase{"PreviousOnTheFirstStageStaysAndRefreshes",
                  3,
                  1,
                  {-1},
                  1,
                  {kShown, "VTUI_GameUI_UpdateStageBtn 0"}},
        StageCase{"NextFromTheFirst", 3, 1, {1}, 2, {kShown, "VTUI_GameUI_UpdateStageBtn 1"}},
        StageCase{"NextOnTheLastStaysAndRefreshes", 3, 3, {1}, 3, {kShown, "VTUI_GameUI_UpdateStageBtn 2"}},
        StageCase{"PreviousToTheFirstOfTwo", 2, 2, {-1}, 1, {kShown, "VTUI_GameUI_UpdateStageBtn 0"}},
        StageCase{
            "TwoElementsGoStraightToTheSecond", 4, 1, {0, 3}, 3, {kShown, "VTUI_GameUI_UpdateStageBtn 1"}},
        StageCase{
            "TheFirstOfTwoElementsIsIgnored", 4, 2, {5, 1}, 1, {kShown, "VTUI_GameUI_UpdateStageBtn 0"}},
        StageCase{"AnAbsoluteStageBeyondTheEnd", 4, 2, {0, 9}, 4, {kShown, "VTUI_GameUI_UpdateStageBtn 2"}},
        StageCase{"ThreeElementsAreAStep", 4, 2, {1, 0, 0}, 3, {kShown, "VTUI_GameUI_UpdateStageBtn 1"}},
        StageCase{"TheCurrentStageChangesNothing", 4, 2, {0, 2}, 2, {}},
        StageCase{"AHugeStepStopsAtTheLast", 4, 2, {INT_MAX}, 4, {kShown, "VTUI_GameUI_UpdateStageBtn 2"}},
        StageCase{
            "AHugeStepBackStopsAtTheFirst", 4, 2, {INT_MIN}, 1, {kShown, "VTUI_GameUI_UpdateStageBtn 0"}},
        StageCase{"NoArgumentsChangeNothing", 3, 2, {}, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSceneTest, AOneStageLevelIgnoresStageChanges) {
    world.Boot();
    world.Play("s1");
    // With a single stage there is nowhere to go, and the buttons get -1 instead of 0 to 2.
    EXPECT_EQ(world.Events().Of("VTUI_GameUI_UpdateStageBtn"), (Lines{"-1"}));
    world.Events().Clear();
    // Tries both forms, a step and an absolute stage, since each could get past a check made for
    // the other.
    LevelWorld::Raise(VTEvent::ChangeStage, {RZArg(1)});
    LevelWorld::Raise(VTEvent::ChangeStage, {RZArg(0), RZArg(3)});
    world.Step();
    // The log holds the two raised events and nothing else, so neither led to a button refresh,
    // even a frame later.
    EXPECT_EQ(world.Events().lines, (Lines{"ChangeStage 1", "ChangeStage 0 3"}));
    EXPECT_EQ(world.Level()->m_CurStage, 1);
    EXPECT_FLOAT_EQ(world.CameraPosition().x, 0);
}

// --- Game over ------------------------------------------------------------------------------

// Raises "GameOver" from its per-frame step once armed, as the win and lose actions do.
struct GameOverRaiser : Component {
    bool armed = false;
    void OnUpdate() override {
        if (!armed) return;
        // Disarmed before raising, so one arming gives one "GameOver" however many frames follow.
        armed = false;
        RZEventManager::SP().ExecuteEvent(VTEvent::GameOver);
    }
};

TEST_F(LevelSceneTest, GameOverClearsEveryRootButTheCameraOneFrameLater) {
    // "Tagged" carries a tag other than the camera's, and "SecondCamera" has the camera's tag but
    // no Camera component. Together they show that the tag alone decides which roots stay.
    world.WriteScene("Level2", LevelSceneJson(3, 1, "", R"({"name": "Tagged", "tag": "Interactive"},
        {"name": "SecondCamera", "tag": "MainCamera"})"));
    world.Boot();
    world.Play("s2");
    // The raiser sits on a root that is itself cleared. The frame's delay lets its OnUpdate return
    // before its object goes.
    auto* raiser = world.Run().Find("Props")->AddComponent<GameOverRaiser>();
    world.Step();
    raiser->armed = true;
    world.Step();  // "GameOver" is raised in this frame
    ASSERT_EQ(world.Events().Of("GameOver").size(), 1u);
    for (const char* root : {"Level", "Props", "Tagged"}) EXPECT_NE(world.Run().Find(root), nullptr) << root;
    EXPECT_TRUE(LevelWorld::Ctrl(VTUIConfig::GameUI)->IsUILoaded());

    world.Step();
    for (const char* root : {"Level", "Props", "Tagged"}) EXPECT_EQ(world.Run().Find(root), nullptr) << root;
    EXPECT_NE(world.Run().Find("Camera"), nullptr);
    EXPECT_NE(world.Run().Find("SecondCamera"), nullptr);
    // The HUD goes with the level scene; the canvas and the director stay.
    EXPECT_EQ(world.Events().Of(RZUIEvent::UIDestory), (Lines{"1"}));
    EXPECT_FALSE(LevelWorld::Ctrl(VTUIConfig::GameUI)->IsUILoaded());
    EXPECT_NE(RZDirector::SP()->UICanvasObject(), nullptr);
    EXPECT_NE(RZDirector::SP()->Root(), nullptr);
    // Clearing removes objects only; the active scene is still the level's.
    EXPECT_EQ(world.SceneName(), "Level2");
    // The panels' buttons still lead on.
    LevelManager::SP().BackLevelScene();
    world.Step();
    EXPECT_EQ(world.SceneName(), "StageScene");
}

TEST_F(LevelSceneTest, ADestroyedLevelSceneHearsNothingMore) {
    world.WriteScene("Level2", LevelSceneJson(3, 1));
    world.Boot();
    world.Play("s2");
    // Kept as a plain address to look up on the bus. The object is gone by then, so it must not be
    // dereferenced.
    const void* level = world.Level();
    LevelManager::SP().BackLevelScene();
    world.Step(2);  // the scene goes; the bus's removal pass follows
    EXPECT_FALSE(RZEventManager::SP().HasTarget(level));
    world.Events().Clear();
    LevelWorld::Raise(VTEvent::ChangeStage, {RZArg(1)});
    LevelWorld::Raise(VTEvent::GameOver);
    world.Step(2);
    // Only the raised events themselves are logged. A level still listening would have added
    // button events to them.
    EXPECT_EQ(world.Events().lines, (Lines{"ChangeStage 1", "GameOver"}));
    EXPECT_NE(world.Run().Find("Camera"), nullptr);
}

// --- Bad data ------------------------------------------------------------------------------

TEST_F(LevelSceneTest, ALevelSceneWithoutLevelSceneIsLoggedAndStillPlayable) {
    world.WriteScene("Level3", R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]}, {"name": "Props"}]})");
    world.Boot();
    // Capturing starts after the boot, so the counts below cover the level's start alone.
    LogCapture log;
    world.Play("s3");
    EXPECT_EQ(Errors(log), 1u);
    EXPECT_EQ(ErrorsWith(log, {"\"Level3\"", "LevelScene", "\"s3\""}), 1u);
    ASSERT_NE(world.Level(), nullptr);
    // The manager supplies a LevelScene on an object of its own, and the level then plays as a
    // one-stage level with button value -1.
    EXPECT_EQ(world.Level()->Owner()->Name(), LevelManager::kAddedLevelSceneObject);
    EXPECT_TRUE(LevelWorld::Ctrl(VTUIConfig::GameUI)->IsUILoaded());
    EXPECT_EQ(world.Events().Of("VTUI_GameUI_UpdateStageBtn"), (Lines{"-1"}));
    LevelManager::SP().BackLevelScene();
    world.Step();
    EXPECT_EQ(world.SceneName(), "StageScene");
    EXPECT_FALSE(LevelWorld::Ctrl(VTUIConfig::GameUI)->IsUILoaded());
}

// total and start are written into the scene as they are; stage and buttons are what the level
// must use after correcting them.
struct BadStages {
    const char* name;
    int total;
    int start;
    const char* field;  // named in the log line
    int stage;          // played from
    int buttons;
};
void PrintTo(const BadStages& c, std::ostream* os) { *os << c.name; }

class BadStageNumbers : public ::testing::TestWithParam<BadStages> {};

// A total of 0 or -3 plays as one stage with button value -1. A start of 5 in three stages becomes
// stage 3, with the camera at 17.1 and button value 2; a start of 0 becomes stage 1.
TEST_P(BadStageNumbers, AreLoggedOnceAndPlayedAsTheNearestSoundOnes) {
    const BadStages& c = GetParam();
    LevelWorld world;
    world.WriteScene("Level2", LevelSceneJson(c.total, c.start));
    world.Boot();
    LogCapture log;
    world.Play("s2");
    EXPECT_EQ(Errors(log), 1u);
    // The quotes are part of the fragments: "Level" with its closing quote does not match inside
    // "Level2", so the line must name both the object and the scene.
    EXPECT_EQ(ErrorsWith(log, {"\"Level\"", "\"Level2\"", c.field}), 1u);
    EXPECT_EQ(world.Transition()->CurStage(), c.stage);
    EXPECT_EQ(world.Events().Of("VTUI_GameUI_UpdateStageBtn"), (Lines{std::to_string(c.buttons)}));
    EXPECT_NEAR(world.CameraPosition().x, kInterval * static_cast<float>(c.stage - 1), 1e-4f);
    LevelManager::SP().BackLevelScene();
    world.Step();
    EXPECT_EQ(world.SceneName(), "StageScene");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStageNumbers,
                         ::testing::Values(BadStages{"NoStages", 0, 1, "m_TotalStage", 1, -1},
                                           BadStages{"NegativeStages", -3, 1, "m_TotalStage", 1, -1},
                                           BadStages{"StartBeforeTheFirst", 3, 0, "m_CurStage", 1, 0},
                                           BadStages{"StartBeyondTheLast", 3, 5, "m_CurStage", 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSceneTest, NoStagesIgnoreStageChangesLikeOneStage) {
    world.WriteScene("Level2", LevelSceneJson(0, 1));
    world.Boot();
    world.Play("s2");
    world.Events().Clear();
    LevelWorld::Raise(VTEvent::ChangeStage, {RZArg(1)});
    // The corrected stage count has to govern later changes too, not just the start: the step
    // raises no refresh.
    EXPECT_EQ(world.Events().lines, (Lines{"ChangeStage 1"}));
    EXPECT_EQ(world.Transition()->CurStage(), 1);
}

struct BadMachine {
    const char* name;
    std::string components;            // beside the LevelScene
    std::vector<const char*> inError;  // named in the one log line
};
void PrintTo(const BadMachine& c, std::ostream* os) { *os << c.name; }

class BadTransitionMachine : public ::testing::TestWithParam<BadMachine> {};

// The level asks for a transition driven by a state machine but has no machine that can run it.
// One error is logged and stage changes fall back to moving at once.
TEST_P(BadTransitionMachine, IsLoggedOnceAndStagesChangeAtOnce) {
    const BadMachine& c = GetParam();
    LevelWorld world;
    // The case's components join the "Level" object after its LevelScene.
    world.WriteScene("Level2", LevelSceneJson(3, 1, c.components));
    world.Boot();
    LogCapture log;
    world.Play("s2");
    EXPECT_EQ(Errors(log), 1u);
    size_t named = 0;
    for (const auto& l : log.Lines()) {
        // The same test as ErrorsWith, written out because the fragments are in a vector and that
        // function takes an initializer list.
        bool all = l.level == LogLevel::Error;
        for (const char* f : c.inError) all = all && l.text.find(f) != std::string::npos;
        named += all;
    }
    EXPECT_EQ(named, 1u);
    world.Events().Clear();
    LevelWorld::Raise(VTEvent::ChangeStage, {RZArg(1)});
    // Checked straight after the event with no frame between, which shows that the change waited
    // for no state machine.
    EXPECT_NEAR(world.CameraPosition().x, kInterval, 1e-4f);
    EXPECT_EQ(world.Events().Of("VTUI_GameUI_UpdateStageBtn"), (Lines{"1"}));
    LevelManager::SP().BackLevelScene();
    world.Step();
    EXPECT_EQ(world.SceneName(), "StageScene");
}

// The first two cases name the machine's second state "Fade", or "Play" for "Logic", so
// "StartStageTransform" is found nowhere. With two machines the single error must name both. The
// last case has the transition component and no machine at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTransitionMachine,
    ::testing::Values(
        BadMachine{"WithoutTheStartState",
                   R"({"class": "VTStageTransitionFsm"}, )" + TransitionMachineJson("Transition", "Fade"),
                   {"\"Level\"", "\"Level2\"", "\"Transition\"", "StartStageTransform"}},
        BadMachine{"NoMachineHasTheStartState",
                   R"({"class": "VTStageTransitionFsm"}, )" + TransitionMachineJson("Logic", "Play") + ", " +
                       TransitionMachineJson("Transition", "Fade"),
                   {"\"Logic\"", "\"Transition\"", "StartStageTransform", "\"Level2\""}},
        BadMachine{"WithoutAMachine",
                   R"({"class": "VTStageTransitionFsm"})",
                   {"\"Level\"", "\"Level2\"", "no state machine"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace escape
