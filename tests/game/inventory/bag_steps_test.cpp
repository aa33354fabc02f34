// The bag's script steps on a level booted through the director: they pass
// where the bag is as they say and fail with what they found.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/script/script_runner.h"
#include "engine/ui/canvas.h"
#include "tests/game/inventory/bag_world.h"
#include "tests/support/script_play.h"

namespace escape {
namespace {

using testing::BagWorld;

using testing::StepCase;

struct BagSteps : ::testing::TestWithParam<StepCase> {
    BagWorld world;
    script::StepRegistry steps;

    void SetUp() override {
        testing::RegisterPlaySteps(steps);
        world.WriteScene("Level", BagWorld::kDoorsLevel);
        world.BootLevel();
        // Each test starts with one of item 8 and two of item 5. The failure messages list the bag
        // as "5x2, 8x1", with 5 first although 8 was picked up first.
        world.PickUp(8);
        world.PickUp(5);
        world.PickUp(5);
    }
    // Checks the script before playing it, so that a mistake in a test's script shows up as such
    // and not as a failed step. The callback makes the frames of the script go through the world's
    // own Step.
    script::ScriptOutcome Play(const std::string& text) {
        EXPECT_EQ(Problem(text), "") << text;
        return testing::PlayScript(text, "t.script", steps, world.Run(), [this] { world.Step(); });
    }
    // Returns an empty string when the script can be run, otherwise the description of what is
    // wrong. Nothing is played.
    std::string Problem(const std::string& text) { return testing::ScriptProblem(text, "t.script", steps); }
};

TEST_P(BagSteps, PassOrSayWhatTheyFound) {
    testing::ExpectOutcome(Play(GetParam().script), GetParam());
}

// An empty message means that the script has to pass. "Door" and "door" are two different objects:
// item 8 names just "Door" as its target, so a drop on "door" leaves that machine "Locked" and the
// item back in the bag. During a held drag the count is already 0, before the target has taken
// anything.
INSTANTIATE_TEST_SUITE_P(
    Steps, BagSteps,
    ::testing::Values(
        StepCase{"CountsAsPickedUp", "expect-bag 8 1\nexpect-bag 5 2\nexpect-bag 3 0\n", ""},
        StepCase{"WrongCount", "expect-bag 5 3\n", "t.script:1: expect-bag 5 3: found 2 of item 5 (the bag holds 5x2, 8x1)"},
        StepCase{"DropOnTheTarget", "drag-item 8 to Door\nexpect-bag 8 0\nexpect-machine Door Open\n", ""},
        StepCase{"RefusedTargetGivesItBack", "drag-item 8 to door\nexpect-bag 8 1\nexpect-machine door Locked\n", ""},
        StepCase{"ItemNotInTheBag", "drag-item 3 to Door\n", "found no item 3 in the bag (it holds 5x2, 8x1)"},
        StepCase{"NoTarget", "drag-item 8 to Window\n", "found no object at \"Window\""},
        StepCase{"NotEmpty", "expect-bag-empty\n", "found the bag holding 5x2, 8x1"},
        StepCase{"EmptiedByDrops", "drag-item 8 to Door\nexpect-bag 5 2\n", ""},
        // Held over the door the item is out of its slot and not yet dropped.
        StepCase{"HeldOverThenDropped",
                 "drag-item 8 over Door\nexpect-bag 8 0\nexpect-machine Door Locked\ndrop\nexpect-machine Door Open\n"
                 "expect-bag 8 0\n",
                 ""},
        StepCase{"HeldOverARefusingTarget", "drag-item 8 over door\ndrop\nexpect-bag 8 1\n", ""},
        StepCase{"DropWithNothingHeld", "drop\n", "t.script:1: drop: found no drag held by drag-item ... over"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs outside the parameter table, so neither this test nor the next may call GetParam(). The
// `true` argument deletes the whole pile, which takes both of item 5 in one raise.
TEST_F(BagSteps, EmptyBag) {
    BagWorld::Raise(VTEvent::DeleteItem, {RZArg(8), RZArg(true)});
    BagWorld::Raise(VTEvent::DeleteItem, {RZArg(5), RZArg(true)});
    auto outcome = Play("frames 1\nexpect-bag-empty\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

// These mistakes are reported by the check alone, without a frame being played. The last case
// gives an argument to a step that takes none.
TEST_F(BagSteps, BadArgumentsAreFoundBeforeTheRun) {
    EXPECT_NE(Problem("drag-item key to Door\n").find("ITEM-ID must be an item id"), std::string::npos);
    EXPECT_NE(Problem("drag-item 8 onto Door\n").find("say drag-item ITEM-ID to PATH"), std::string::npos);
    EXPECT_NE(Problem("expect-bag 8 -1\n").find("COUNT must be a count from 0"), std::string::npos);
    EXPECT_NE(Problem("expect-bag-empty 8\n"), "");
}

}  // namespace
}  // namespace escape
