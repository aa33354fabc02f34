// The stage transitions: the camera on each stage, the HUD's button states,
// Transform's clamping and its silence on the current stage, the global
// "VTGlobalCurStage", the configured interval, and the machine-driven
// transition that moves the camera only when its machine says so.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/fsm/state_machine.h"
#include "game/level/vt_stage_transition_fsm.h"
#include "tests/game/level/level_world.h"

namespace escape {
namespace {

using testing::LevelSceneJson;
using testing::LevelWorld;
using testing::TransitionMachineJson;
using Lines = std::vector<std::string>;

// The interval in force when a test writes no configuration of its own. Stage n puts the camera at
// kInterval * (n - 1), so stage 1 stands at 0.
constexpr float kInterval = 8.55f;

struct StageTransitionTest : ::testing::Test {
    LevelWorld world;
    // Plays "s2" as a level of `total` stages starting on `start`.
    VTStageTransitionBase& Start(int total, int start, const std::string& components = "") {
        // The scene has to be written before the world boots and plays it. For the same reason a
        // test that changes the configuration or the globals does so before it calls Start.
        world.WriteScene("Level2", LevelSceneJson(total, start, components));
        world.Boot();
        world.Play("s2");
        // Starting a level already tells the HUD about its buttons. Those lines are dropped here
        // so that a test sees just what it causes itself.
        world.Events().Clear();
        return *world.Transition();
    }
    void MoveCameraTo(float x) {
        Transform* t = Camera::Main()->GetTransform();
        Vec3 p = t->Position();
        t->SetPosition(Vec3(x, p.y, p.z));
    }
};

TEST_F(StageTransitionTest, EachStageIsOneIntervalRightOfTheLast) {
    VTStageTransitionBase& t = Start(3, 1);
    struct {
        int stage;
        float x;
    } cases[] = {{2, 8.55f}, {3, 17.1f}, {1, 0}, {3, 17.1f}};
    // The stages run 2, 3, 1, 3 from a start on 1, so no request repeats the current stage, which
    // would leave the camera alone. Stage 3 stands at 2 * 8.55 = 17.1 whether it is reached from
    // stage 2 or straight from stage 1, while y and z stay as they were.
    for (const auto& c : cases) {
        EXPECT_EQ(t.Transform(c.stage), c.stage);
        Vec3 p = world.CameraPosition();
        EXPECT_NEAR(p.x, c.x, 1e-4f) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(p.y, 1.5f);
        EXPECT_FLOAT_EQ(p.z, -10);
    }
}

// With an interval of 10, stage 3 stands at (3 - 1) * 10 = 20. The default would give 17.1, so a
// configuration that is not read shows at once.
TEST_F(StageTransitionTest, TheIntervalComesFromTheConfiguration) {
    world.WriteConfig(10);
    VTStageTransitionBase& t = Start(3, 1);
    EXPECT_FLOAT_EQ(t.m_Interval, 10);
    t.Transform(3);
    EXPECT_FLOAT_EQ(world.CameraPosition().x, 20);
}

// The expected state is -1 for a single stage, 0 on the first of several, 2 on the last and 1 on
// those between.
struct ButtonsCase {
    int total;
    int stage;
    int state;
};
// GoogleTest finds this by its name and argument type and uses it when it prints a case; it has to
// stay in the namespace of the struct.
void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << "stage " << c.stage << " of " << c.total; }

class StageButtons : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(StageButtons, InitTellsTheHudWhichButtonsToShow) {
    const ButtonsCase& c = GetParam();
    // Builds its own world instead of using Start, because Start clears the very events that are
    // checked here.
    LevelWorld world;
    world.WriteScene("Level2", LevelSceneJson(c.total, c.stage));
    world.Boot();
    world.Play("s2");
    EXPECT_EQ(world.Events().Of("VTUI_GameUI_UpdateStageBtn"), (Lines{std::to_string(c.state)}));
    EXPECT_EQ(world.Events().Of("VTUI_GameUI_VisbleStageBtnBox"), (Lines{"true 1"}));
}

// The third of four stages gives 1 like the second of three: what counts is whether there are
// neighbours on both sides, not the number of the stage.
INSTANTIATE_TEST_SUITE_P(Cases, StageButtons,
                         ::testing::Values(ButtonsCase{1, 1, -1}, ButtonsCase{2, 1, 0}, ButtonsCase{2, 2, 2},
                                           ButtonsCase{3, 1, 0}, ButtonsCase{3, 2, 1}, ButtonsCase{3, 3, 2},
                                           ButtonsCase{4, 3, 1}),
                         [](const auto& info) {
                             // Gives names such as Stage3Of4. GoogleTest wants them unique and
                             // made of letters, digits and underscores, so total and stage
                             // together must differ from case to case.
                             return "Stage" + std::to_string(info.param.stage) + "Of" +
                                    std::to_string(info.param.total);
                         });

// An empty event list has a second meaning in the test: the camera must stay where it is.
struct TransformCase {
    const char* name;
    int total;
    int start;
    int request;
    int reached;
    Lines events;
};
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class TransformTo : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformTo, ClampsAndPlacesTheCameraAgainUnlessTheStageIsTheCurrentOne) {
    const TransformCase& c = GetParam();
    LevelWorld world;
    world.WriteScene("Level2", LevelSceneJson(c.total, c.start));
    world.Boot();
    world.Play("s2");
    world.Events().Clear();
    // Moved by hand, so a camera set again shows.
    Transform* cam = Camera::Main()->GetTransform();
    // No stage stands at -5, as stage positions start at 0 and go up, so a camera left alone can
    // be told from one placed again on the same stage.
    cam->SetPosition(Vec3(-5, 1.5f, -10));
    // The returned stage, the transition's own and the global variable must all agree on the
    // clamped number, not on the requested one.
    EXPECT_EQ(world.Transition()->Transform(c.request), c.reached);
    EXPECT_EQ(world.Transition()->CurStage(), c.reached);
    EXPECT_EQ(LevelWorld::GlobalStage(), c.reached);
    EXPECT_EQ(world.Events().lines, c.events);
    // A request for 9 on four stages reaches 4 and expects 8.55 * 3 = 25.65. With no events
    // expected, the camera must still be at -5.
    float x = c.events.empty() ? -5 : kInterval * static_cast<float>(c.reached - 1);
    EXPECT_NEAR(world.CameraPosition().x, x, 1e-4f);
}

// It is the request before clamping that is compared with the current stage. Asking for 2 on a
// single stage is clamped to 1, the stage already shown, and still places the camera and tells the
// HUD; asking for 1 there does nothing. A 0 on the first of three behaves like the 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTo,
    ::testing::Values(TransformCase{"ZeroOnTheFirstOfThree",
                                    3,
                                    1,
                                    0,
                                    1,
                                    {"VTUI_GameUI_VisbleStageBtnBox true 1", "VTUI_GameUI_UpdateStageBtn 0"}},
                      TransformCase{"NineOnFourFromTheSecond",
                                    4,
                                    2,
                                    9,
                                    4,
                                    {"VTUI_GameUI_VisbleStageBtnBox true 1", "VTUI_GameUI_UpdateStageBtn 2"}},
                      TransformCase{"NegativeFromTheThird",
                                    4,
                                    3,
                                    -2,
                                    1,
                                    {"VTUI_GameUI_VisbleStageBtnBox true 1", "VTUI_GameUI_UpdateStageBtn 0"}},
                      TransformCase{"TheCurrentStage", 3, 2, 2, 2, {}},
                      TransformCase{"TheOnlyStage", 1, 1, 1, 1, {}},
                      TransformCase{
                          "BeyondTheOnlyStage",
                          1,
                          1,
                          2,
                          1,
                          {"VTUI_GameUI_VisbleStageBtnBox true 1", "VTUI_GameUI_UpdateStageBtn -1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The globals file is replaced by an empty list before the boot. The transition then holds no
// global variable and must change stages without one.
TEST_F(StageTransitionTest, StagesWorkWithoutTheGlobalVariable) {
    world.assets.Write("Resources/FsmGlobals.json", R"({"variables": []})");
    VTStageTransitionBase& t = Start(3, 1);
    EXPECT_EQ(t.m_PMCurStage, nullptr);
    EXPECT_EQ(t.Transform(2), 2);
    EXPECT_NEAR(world.CameraPosition().x, kInterval, 1e-4f);
    EXPECT_EQ(LevelWorld::GlobalStage(), std::nullopt);
}

// --- The machine-driven transition ---------------------------------------------------------------

std::string FsmTransition() { return R"({"class": "VTStageTransitionFsm"}, )" + TransitionMachineJson(); }

// One way of calling TransformMiddle, so that the direct call and the call by name go through the
// same checks.
struct MiddleCall {
    const char* name;
    std::function<void(VTStageTransitionFsm&)> call;
};
void PrintTo(const MiddleCall& c, std::ostream* os) { *os << c.name; }

class FsmTransitionMiddle : public ::testing::TestWithParam<MiddleCall> {};

// Transform records the new stage and puts the machine into its start state; the camera and the
// HUD are left to TransformMiddle, which the machine calls when its effect is ready for it.
TEST_P(FsmTransitionMiddle, MovesTheCameraOnlyWhenTheMachineCallsIt) {
    LevelWorld world;
    world.WriteScene("Level2", LevelSceneJson(3, 1, FsmTransition()));
    world.Boot();
    world.Play("s2");
    auto* t = dynamic_cast<VTStageTransitionFsm*>(world.Transition());
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->m_Fsm.Get(), nullptr);
    // Lets the machine settle in "Idle" first, so that finding it in the start state later can be
    // put down to Transform.
    world.Step();
    ASSERT_EQ(t->m_Fsm->ActiveStateName(), "Idle");
    world.Events().Clear();

    EXPECT_EQ(t->Transform(2), 2);
    // The stage and the global hold the new stage at once; the screen waits.
    EXPECT_EQ(t->CurStage(), 2);
    EXPECT_EQ(LevelWorld::GlobalStage(), 2);
    EXPECT_EQ(t->m_Fsm->ActiveStateName(), VTStageTransitionFsm::kStartState);
    EXPECT_FLOAT_EQ(world.CameraPosition().x, 0);
    EXPECT_TRUE(world.Events().lines.empty());
    // Some frames pass without a call to show that time alone does not move the camera.
    world.Step(3);
    EXPECT_FLOAT_EQ(world.CameraPosition().x, 0);
    EXPECT_TRUE(world.Events().lines.empty());

    GetParam().call(*t);
    EXPECT_NEAR(world.CameraPosition().x, kInterval, 1e-4f);
    // The HUD lines held back by Transform arrive now, in the same order as in an immediate
    // change. Stage 2 of 3 has neighbours on both sides, hence the 1.
    EXPECT_EQ(world.Events().lines,
              (Lines{"VTUI_GameUI_VisbleStageBtnBox true 1", "VTUI_GameUI_UpdateStageBtn 1"}));
    // The end of the effect is the machine's own business.
    world.Events().Clear();
    t->TransformEnd();
    EXPECT_TRUE(world.Events().lines.empty());
    EXPECT_NEAR(world.CameraPosition().x, kInterval, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FsmTransitionMiddle,
    ::testing::Values(MiddleCall{"Directly", [](VTStageTransitionFsm& t) { t.TransformMiddle(); }},
                      MiddleCall{"ByNameAsDataCallsIt",
                                 [](VTStageTransitionFsm& t) {
                                     // A fatal assertion needs a function that returns void, which
                                     // this lambda does. It leaves the lambda alone, so the checks
                                     // after the call would still run.
                                     ASSERT_TRUE(ClassRegistry::Global().Invoke(t, "TransformMiddle"));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Called with no change under way: the name must be known to the registry, and the call must not
// disturb the HUD.
TEST_F(StageTransitionTest, TheEndOfTheEffectCanBeCalledByName) {
    Start(3, 1, FsmTransition());
    EXPECT_TRUE(ClassRegistry::Global().Invoke(*world.Transition(), "TransformEnd"));
    EXPECT_TRUE(world.Events().lines.empty());
}

TEST_F(StageTransitionTest, TheMachineTransitionFollowsTheHudsStageChanges) {
    Start(3, 1, FsmTransition());
    auto& t = static_cast<VTStageTransitionFsm&>(*world.Transition());
    // The change comes in as the HUD's event, not as a direct Transform. An argument of 1 takes
    // the level from stage 1 to stage 2, and the camera waits for TransformMiddle just the same.
    LevelWorld::Raise(VTEvent::ChangeStage, {RZArg(1)});
    EXPECT_EQ(world.Level()->m_CurStage, 2);
    EXPECT_EQ(t.m_Fsm->ActiveStateName(), VTStageTransitionFsm::kStartState);
    EXPECT_FLOAT_EQ(world.CameraPosition().x, 0);
    t.TransformMiddle();
    EXPECT_NEAR(world.CameraPosition().x, kInterval, 1e-4f);
}

// The machine without the start state is listed first, so a lookup that took the first machine it
// met would return "Logic".
TEST_F(StageTransitionTest, TheMachineThatHasTheStartStateIsTaken) {
    Start(3, 1,
          R"({"class": "VTStageTransitionFsm"}, )" + TransitionMachineJson("Logic", "Play") + ", " +
              TransitionMachineJson("Transition"));
    auto& t = static_cast<VTStageTransitionFsm&>(*world.Transition());
    ASSERT_NE(t.m_Fsm.Get(), nullptr);
    EXPECT_EQ(t.m_Fsm->FsmName(), "Transition");
}

// A disabled machine would not call TransformMiddle, and the camera would be left on the old
// stage. Transform therefore does the whole change itself: the third of three stages stands at
// 17.1 and gives the button state 2.
TEST_F(StageTransitionTest, AStoppedMachineLetsStagesChangeAtOnce) {
    Start(3, 1, FsmTransition());
    auto& t = static_cast<VTStageTransitionFsm&>(*world.Transition());
    t.m_Fsm->SetEnabled(false);
    EXPECT_EQ(t.Transform(3), 3);
    EXPECT_NEAR(world.CameraPosition().x, 2 * kInterval, 1e-4f);
    EXPECT_EQ(world.Events().Of("VTUI_GameUI_UpdateStageBtn"), (Lines{"2"}));
}

}  // namespace
}  // namespace escape
