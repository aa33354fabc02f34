// The animator actions on a box whose "Grow" state scales it from 1 to 2 in one second
// (a second layer turns it in two seconds).
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using escape::Animator;

// Describes the Animator component as scene JSON. The scale runs from 1 at time 0 to 2 at time 1,
// so in "Grow" the scale is 1 plus the normalized time; the tests use this to turn a time into a
// pose, such as 0.5 into 1.5.
Json GrowingAnimator() {
    Json grow = {{"length", 1.0},
                 {"tracks", Json::array({Json{{"property", "scale"},
                                              {"keys", Json::array({Json{{"time", 0}, {"value", {1, 1}}},
                                                                    Json{{"time", 1}, {"value", {2, 2}}}})}}})}};
    // Twice as long as "Grow", so the same half second gives another normalized time: 0.5 / 2 =
    // 0.25 instead of 0.5. A test can tell by it which clip is playing.
    Json blink = {{"length", 2.0},
                  {"tracks", Json::array({Json{{"property", "rotation"},
                                               {"keys", Json::array({Json{{"time", 0}, {"value", 0}},
                                                                     Json{{"time", 2}, {"value", 90}}})}}})}};
    // The tests address layers by index, so the order matters: "Base" is 0 and "Eyes" is 1. "Idle"
    // has no clip, which leaves the box at its own scale until an action plays something.
    return {{"class", "Animator"},
            {"layers", Json::array({Json{{"name", "Base"},
                                         {"defaultState", "Idle"},
                                         {"states", Json::array({Json{{"name", "Idle"}}, Json{{"name", "Grow"}, {"clip", grow}}})}},
                                    Json{{"name", "Eyes"}, {"states", Json::array({Json{{"name", "Blink"}, {"clip", blink}}})}}})}};
}

// The box waits in "Idle"; the event ACT enters "Act" with the action, which goes back to "Idle" when it finishes.
struct AnimatorWorld {
    LevelFixture level;
    // Puts the action under test alone into "Act". Only "Idle" takes ACT and PLAY, so the box must
    // be back there before the next event has an effect. "Play" holds a plain VTAnimatorPlay of
    // "Grow", which the freezing test uses to start the animator again.
    explicit AnimatorWorld(const Json& action) {
        level.Boot({ObjectJson("Box", {StateJson("Idle", {}, {{"ACT", "Act"}, {"PLAY", "Play"}}),
                                       StateJson("Act", {action}, {{"FINISHED", "Idle"}}),
                                       StateJson("Play", {Json{{"class", "VTAnimatorPlay"}, {"stateName", "Grow"}}},
                                                 {{"FINISHED", "Idle"}})},
                               0, 0, {GrowingAnimator()})});
    }
    Animator* animator() { return level.Find("Box")->GetComponent<Animator>(); }
    // Both keys scale x and y alike, so x stands for the whole scale.
    float Scale() { return level.Find("Box")->GetTransform()->LocalScale().x; }
    void Act() { level.Machine("Box")->SendEvent("ACT"); }
};

// Neither action names a layer or a time. The state "Blink" exists only on the second layer, so
// finding it at index 1 shows that the layer was searched for and not taken to be 0.
TEST(VTAnimatorPlay, LayerAndTimeLeftAsNonePlayFromTheStartOnTheFirstLayerWithTheState) {
    struct Case {
        const char* what;
        Json action;
        int layer;
        const char* state;
        // Normalized, not in seconds: half a second divided by the clip's length.
        float timeAfterHalfASecond;
    };
    const Case cases[] = {
        {"a state of the base layer", Json{{"class", "VTAnimatorPlay"}, {"stateName", "Grow"}}, 0, "Grow", 0.5f},
        {"a state of the second layer", Json{{"class", "VTAnimatorPlay"}, {"stateName", "Blink"}}, 1, "Blink", 0.25f},
    };
    // Each case gets a new world, so what one case plays cannot show up in the next.
    for (const Case& c : cases) {
        AnimatorWorld world(c.action);
        world.Act();
        EXPECT_EQ(world.level.StateOf("Box"), "Idle") << c.what;  // finished at once
        EXPECT_TRUE(world.animator()->GetCurrentAnimatorStateInfo(c.layer).IsName(c.state)) << c.what;
        // Half a second in steps of 0.1. The sum of float steps is not exact, hence the tolerance
        // in the check below.
        world.level.Advance(0.5, 0.1);
        EXPECT_NEAR(world.animator()->GetCurrentAnimatorStateInfo(c.layer).normalizedTime, c.timeAfterHalfASecond, 1e-4)
            << c.what;
    }
}

// The opposite of the one-time play: the action never sends FINISHED, so the box stays in "Act"
// although that state has a transition on it.
TEST(VTAnimatorPlay, EveryFrameRestartsTheStateEachFrameAndNeverFinishes) {
    AnimatorWorld world(Json{{"class", "VTAnimatorPlay"}, {"stateName", "Grow"}, {"everyFrame", true}});
    world.Act();
    // Several frames pass on purpose. Without the restart the time would reach 0.5 and the scale
    // 1.5; with it both stay one 0.1 s frame in, at 0.1 and 1.1.
    world.level.Advance(0.5, 0.1);
    EXPECT_EQ(world.level.StateOf("Box"), "Act");
    // Played again before each frame's advance: never more than one frame in.
    EXPECT_NEAR(world.animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1, 1e-4);
    EXPECT_NEAR(world.Scale(), 1.1f, 1e-4);
}

TEST(VTAnimatorPlay, FromAGivenTimeOnAGivenLayer) {
    AnimatorWorld world(Json{{"class", "VTAnimatorPlay"}, {"stateName", "Grow"}, {"layer", 0}, {"normalizedTime", 0.25}});
    world.Act();
    world.level.Step(0.25);
    EXPECT_NEAR(world.animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-4);
    EXPECT_NEAR(world.Scale(), 1.5f, 1e-4);
}

// One action that stops the animator, with the pose it must leave behind.
struct FreezeCase {
    const char* what;
    Json action;
    float pose;  // the scale it is frozen at
};

class FreezingActions : public ::testing::TestWithParam<FreezeCase> {};

// Runs the action, checks the frozen pose, lets time pass and then plays "Grow" through the other
// state. The animator is frozen by being disabled, so the play has to enable it again before the
// clip can move.
TEST_P(FreezingActions, FreezeThePoseAtOnceUntilAPlayEnablesTheAnimatorAgain) {
    const FreezeCase& c = GetParam();
    AnimatorWorld world(c.action);
    world.Act();
    // Being back in "Idle" also matters for the second half of the test, since no other state
    // takes PLAY.
    EXPECT_EQ(world.level.StateOf("Box"), "Idle") << c.what;
    EXPECT_FLOAT_EQ(world.Scale(), c.pose) << c.what;  // applied at once, before any frame
    EXPECT_FALSE(world.animator()->Enabled()) << c.what;
    // One second is the whole length of "Grow", so a clip still running would have left the poses
    // 1 and 1.5 by now.
    world.level.Advance(1.0, 0.1);
    EXPECT_FLOAT_EQ(world.Scale(), c.pose) << c.what;

    world.level.Machine("Box")->SendEvent("PLAY");
    EXPECT_TRUE(world.animator()->Enabled()) << c.what;
    world.level.Step(0.5);
    // The play starts over and does not go on from the frozen pose: for the box stopped at 0.5,
    // another half second from there would end at 2, not 1.5.
    EXPECT_NEAR(world.Scale(), 1.5f, 1e-4) << c.what;
}

// The pose is 1 plus the stop time: 0.5 gives 1.5, no time gives 1, and 1 gives 2, so a stop at
// the very end holds the last key and does not wrap round to the first. VTAnimatorStopStart takes
// no time and holds the first key.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreezingActions,
    ::testing::Values(
        FreezeCase{"stop at a time", Json{{"class", "VTAnimatorStop"}, {"stateName", "Grow"}, {"normalizedTime", 0.5}}, 1.5f},
        FreezeCase{"stop with the time left as none: at 0", Json{{"class", "VTAnimatorStop"}, {"stateName", "Grow"}}, 1.0f},
        FreezeCase{"stop at the end on layer 0",
                   Json{{"class", "VTAnimatorStop"}, {"stateName", "Grow"}, {"layer", 0}, {"normalizedTime", 1}}, 2.0f},
        FreezeCase{"stop on the first frame", Json{{"class", "VTAnimatorStopStart"}, {"stateName", "Grow"}}, 1.0f}));

}  // namespace
}  // namespace leveltest
