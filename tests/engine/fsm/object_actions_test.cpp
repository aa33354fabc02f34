/*
 * Loads small scenes from JSON, steps frames and checks what each stock action did to the objects
 * and components it targets. Most cases build "Box" through BoxWith, so the action under test runs
 * in state A and an AWAY event can end it; the move and click cases describe their own scenes. The
 * first Step initialises the machine and enters its start state, so effects are read after that
 * call. Starting values that matter to a check are set between loading and that first Step.
 */
#include <gtest/gtest.h>

#include "app/script/step_registry.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"
#include "engine/render/sprite_renderer.h"
#include "fsm_test_support.h"

using namespace escape;
using nlohmann::json;

namespace {
// "Box" with a machine whose state A runs `actions`; "AWAY" leads to the empty state B.
json BoxWith(json actions, json extraComponents = json::array()) {
    json components = extraComponents;
    // A listens for AWAY only, so an action that finishes at once does not move the machine on. It
    // stays in A until a test sends AWAY, which is what makes the effects of leaving testable.
    components.push_back({{"class", "StateMachine"},
                          {"states",
                           {{{"name", "A"}, {"actions", actions}, {"transitions", {{{"event", "AWAY"}, {"to", "B"}}}}},
                            {{"name", "B"}}}}});
    return {{"name", "Box"}, {"components", components}};
}
}  // namespace

TEST(ObjectActions, ActivateWithResetOnExitUndoesItWhenTheStateIsLeft) {
    escape::RunContext context;
    // Roots come back in document order: roots[0] is Lid and roots[1] is Box. Lid starts inactive,
    // so a pass needs a real change in both directions.
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Lid"}, {"active", false}},
         BoxWith({{{"class", "ActivateObject"}, {"gameObject", {{"object", "Lid"}}}, {"resetOnExit", true}}})}));
    context.Step();
    EXPECT_TRUE(roots[0]->ActiveSelf());
    // SendEvent carries out the transition before it returns, so the undo shows without another
    // Step.
    roots[1]->GetComponent<StateMachine>()->SendEvent("AWAY");
    EXPECT_FALSE(roots[0]->ActiveSelf());
}

TEST(ObjectActions, SetComponentEnabledFindsTheComponentByClassName) {
    escape::RunContext context;
    // Neither action names a gameObject, so both look on Box itself. The second asks for a class
    // that Box does not have, which must end in a log line and leave the first action's work
    // alone.
    auto roots = fsmtest::LoadObjects(json::array(
        {BoxWith({{{"class", "SetComponentEnabled"}, {"component", "Camera"}, {"enable", false}, {"resetOnExit", true}},
                  {{"class", "SetComponentEnabled"}, {"component", "Nothing"}}},
                 {{{"class", "Camera"}}})}));
    // The capture has to exist before Step, because the message is logged while A runs its
    // actions.
    LogCapture log;
    context.Step();
    auto* camera = roots[0]->GetComponent<Camera>();
    EXPECT_FALSE(camera->Enabled());
    EXPECT_TRUE(log.Contains("Box : FSM : A : SetComponentEnabled : no component \"Nothing\" on Box"));
    roots[0]->GetComponent<StateMachine>()->SendEvent("AWAY");
    EXPECT_TRUE(camera->Enabled());
}

TEST(ObjectActions, SetSpriteSetsTheRenderersSprite) {
    escape::RunContext context;
    auto roots = fsmtest::LoadObjects(json::array({BoxWith({{{"class", "SetSprite"}, {"sprite", nullptr}}},
                                                           {{{"class", "SpriteRenderer"}}})}));
    auto* renderer = roots[0]->GetComponent<SpriteRenderer>();
    // The renderer gets a sprite first; with none set, the final check for null would pass even if
    // the action did nothing.
    renderer->sprite = std::make_shared<Sprite>();
    context.Step();
    EXPECT_EQ(renderer->sprite, nullptr);
}

TEST(ObjectActions, MovePositionGoesAtAnEvenSpeedThenSendsItsEvent) {
    RunOptions options;
    // With a quarter-second step and a move time of 1, the way from x = 0 to x = 4 takes four
    // frames of 4 * 0.25 = 1 unit each. 0.25 is exact in binary, so the four steps add up to
    // exactly 1 and the last one arrives without a rounding remainder.
    options.fixedStep = 0.25;
    escape::RunContext context(options);
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Box"},
          {"position", {0, 1, 0}},
          {"components",
           {{{"class", "StateMachine"},
             {"states",
              {{{"name", "A"},
                {"actions", {{{"class", "MovePosition"}, {"to", {4, 1, 0}}, {"time", 1}, {"finishEvent", "THERE"}}}},
                {"transitions", {{{"event", "THERE"}, {"to", "B"}}}}},
               {{"name", "B"}}}}}}}}}));
    Transform* t = roots[0]->GetTransform();
    auto* m = roots[0]->GetComponent<StateMachine>();
    context.Step();  // enters at this frame's time
    const float expected[] = {1, 2, 3, 4};
    for (float x : expected) {
        context.Step();
        EXPECT_FLOAT_EQ(t->Position().x, x);
    }
    // THERE is sent in the same frame that reaches x = 4, so B is active without a further Step.
    EXPECT_EQ(m->ActiveStateName(), "B");
}

// One set of SetPosition fields and the position they should give. The fields omit the class,
// which the test adds to its own copy.
struct AxisCase {
    const char* name;
    json fields;
    Vec3 expected;  // from a start at (1, 2, 3)
};

class SetPositionAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(SetPositionAxes, NoneLeavesAnAxisAlone) {
    escape::RunContext context;
    json action = GetParam().fields;
    action["class"] = "SetPosition";
    auto roots = fsmtest::LoadObjects(json::array({BoxWith({action})}));
    // Placed after loading and before the first Step, since the action reads the axes it must keep
    // when A is entered.
    roots[0]->GetTransform()->SetPosition({1, 2, 3});
    context.Step();
    EXPECT_EQ(roots[0]->GetTransform()->Position(), GetParam().expected);
}

// A single axis overrides the vector: {5, 6, 7} with z = 0 gives {5, 6, 0}, so a zero counts as
// given and differs from a missing field. The name of each case becomes part of the test name, so
// it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, SetPositionAxes,
                         ::testing::Values(AxisCase{"VectorOnly", {{"vector", {5, 6, 7}}}, {5, 6, 7}},
                                           AxisCase{"OneAxis", {{"y", 9}}, {1, 9, 3}},
                                           AxisCase{"VectorThenAxis", {{"vector", {5, 6, 7}}, {"z", 0}}, {5, 6, 0}},
                                           AxisCase{"NothingGiven", json::object(), {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClickEventAction, ObjectIsClickableOnlyWhileTheStateIsActive) {
    escape::RunContext context;
    // A tap needs the whole chain: a camera with a ray caster, an input module, and a collider on
    // Box for the ray to hit. Box sits at the origin in front of the camera at z = -10.
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
          {"components", {{{"class", "Camera"}}, {{"class", "Physics2DRaycaster"}}}}},
         {{"name", "EventSystem"}, {"components", {{{"class", "StandaloneInputModule"}}}}},
         {{"name", "Box"},
          {"components",
           {{{"class", "BoxCollider2D"}, {"size", {2, 2}}},
            {{"class", "StateMachine"},
             {"states",
              {{{"name", "Armed"},
                {"actions", {{{"class", "ClickEvent"}, {"eventTarget", "self"}, {"sendEvent", "CLICK"}}}},
                {"transitions", {{{"event", "CLICK"}, {"to", "Idle"}}}}},
               {{"name", "Idle"}, {"transitions", {{{"event", "CLICK"}, {"to", "Clicked"}}, {{"event", "ARM"}, {"to", "Armed"}}}}},
               {{"name", "Clicked"}}}}}}}}}));
    auto* m = roots[2]->GetComponent<StateMachine>();
    script::StepRegistry steps;
    // The steps are registered before the context is built, because the context takes its screen
    // point finders from this registry.
    script::RegisterBasicSteps(steps);
    // The callback lets a tap advance the run by itself, which is why the checks after TapObject
    // need no Step of their own.
    script::StepContext ctx(context, {[&context] { context.Step(); return true; }, nullptr}, steps.ScreenPointFinders());
    context.Step();
    ASSERT_TRUE(ctx.TapObject("Box"));
    EXPECT_EQ(m->ActiveStateName(), "Idle");
    ASSERT_TRUE(ctx.TapObject("Box"));  // Idle has a CLICK transition, but no click is sent any more
    EXPECT_EQ(m->ActiveStateName(), "Idle");
    m->SendEvent("ARM");  // entered a second time: the same relay serves, with one handler
    ASSERT_EQ(m->ActiveStateName(), "Armed");
    ASSERT_TRUE(ctx.TapObject("Box"));
    EXPECT_EQ(m->ActiveStateName(), "Idle");  // a second CLICK from a leftover handler would reach Clicked
    EXPECT_EQ(roots[2]->Components().size(), 4u);  // transform, collider, machine, one click relay
}
