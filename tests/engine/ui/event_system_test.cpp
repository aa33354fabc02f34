/*
 * Drives the UI event system with simulated pointers and checks which events reach which object,
 * in which order. A test builds images or sprites, attaches recorders that append "name:event" to
 * one shared log, then presses, moves and lifts through the world helper, which steps the run
 * after each input. The expected logs therefore fix both the order of events and their receiver.
 * Further tests cover the drag threshold, click counting, the order of UI and scene hits, masking,
 * and a target destroyed by its own handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape {
namespace {

using Log = std::vector<std::string>;
using testing::UiWorld;

struct EventFixture : ::testing::Test {
    // Declared before the run so that it is destroyed after it: the recorders keep a raw pointer
    // to this log. The world in turn holds a reference to the run and must come after it.
    Log log;
    escape::RunContext run;
    UiWorld world{run};
    // Attach the recorder before the input that it should hear. The returned pointer gives access
    // to the click counts, which the shared log does not hold.
    testing::EventRecorder* Record(SceneObject* o) {
        auto* r = o->AddComponent<testing::EventRecorder>();
        r->log = &log;
        return r;
    }
};

TEST_F(EventFixture, TapGivesEnterDownUpClickExitInOrder) {
    Record(world.AddImage("btn", {0, 0}, {200, 100}));
    world.Tap(UiWorld::Screen({10, 10}));
    EXPECT_EQ(log, (Log{"btn:enter", "btn:down", "btn:initdrag", "btn:up", "btn:click", "btn:exit"}));
}

TEST_F(EventFixture, ReleaseElsewhereGivesUpButNoClick) {
    Record(world.AddImage("btn", {0, 0}, {200, 100}));
    // "plain" handles clicks only: no drag starts, and the release over "btn" is no click.
    SceneObject* plain = world.AddImage("plain", {0, 400}, {200, 100});
    auto* clicks = plain->AddComponent<testing::ClickRecorder>();
    clicks->log = &log;
    // The press lands on "plain", which has no enter or down handler and so logs nothing. "btn" is
    // entered only by the move and was never pressed, so the release gives it an exit but no up.
    world.Down(UiWorld::Screen({0, 400}));
    world.Move(UiWorld::Screen({0, 0}));
    world.Up(UiWorld::Screen({0, 0}));
    EXPECT_EQ(log, (Log{"btn:enter", "btn:exit"}));
}

struct DragCase {
    const char* what;
    // Must stay below 150, half the card's width, for the release to land on the card.
    float distance;  // pixels moved to the right
    Log expected;
};

class DragThreshold : public EventFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThreshold, DragStartsAtTenPixels) {
    const DragCase& c = GetParam();
    Record(world.AddImage("card", {0, 0}, {300, 300}));
    // A single step makes the whole distance one move, so the 10 px case logs exactly one "drag",
    // in the same frame as "begindrag". The card reaches 150 px from the centre and still lies
    // under the finger at release, which is why it receives its own drop.
    world.Drag(UiWorld::Screen({}), UiWorld::Screen({c.distance, 0}), 1);
    EXPECT_EQ(log, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DragThreshold,
    ::testing::Values(DragCase{"9 px is still a tap", 9,
                               {"card:enter", "card:down", "card:initdrag", "card:up", "card:click", "card:exit"}},
                      DragCase{"10 px drags, no click", 10,
                               {"card:enter", "card:down", "card:initdrag", "card:begindrag", "card:drag", "card:up",
                                "card:drop", "card:enddrag", "card:exit"}}));

TEST_F(EventFixture, DropGoesToTheObjectUnderTheFinger) {
    Record(world.AddImage("item", {0, 0}, {100, 100}));
    Record(world.AddImage("slot", {0, 400}, {100, 100}));
    // Four steps of 100 px: the finger leaves "item" (50 px to each side) on the first move and
    // reaches "slot" (350 to 450) only on the last. Up and enddrag still go to the dragged item,
    // while drop and exit go to the object under the finger.
    world.Drag(UiWorld::Screen({}), UiWorld::Screen({0, 400}), 4);
    Log tail(log.end() - 4, log.end());
    EXPECT_EQ(tail, (Log{"item:up", "slot:drop", "item:enddrag", "slot:exit"}));
}

TEST_F(EventFixture, HandlersAreFoundUpTheParentChain) {
    SceneObject* button = world.AddImage("button", {0, 0}, {300, 300});
    auto* b = button->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The label covers the centre and takes the hit, but it has no click handler, so the click has
    // to climb to its parent, the button.
    SceneObject* label = world.AddImage("label", {0, 0}, {100, 50}, button);
    (void)label;
    world.Tap(UiWorld::Screen({}));
    EXPECT_EQ(clicks, 1);
    // The hit and the climb stay the same; only the button's own state now keeps the listener from
    // running, so the count stays at 1.
    b->interactable = false;
    world.Tap(UiWorld::Screen({}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventFixture, TopmostGraphicWinsAndNonTargetsLetThrough) {
    auto* back = Record(world.AddImage("back", {0, 0}, {300, 300}));
    // Same parent and same rect as "back", so only the later place among the siblings puts it on
    // top.
    SceneObject* front = world.AddImage("front", {0, 0}, {300, 300});
    Record(front);
    (void)back;
    world.Tap(UiWorld::Screen({}));
    // Entry 0 is the enter event, so entry 1 names the object that took the press.
    EXPECT_EQ(log[1], "front:down");
    log.clear();
    front->GetComponent<Image>()->raycastTarget = false;
    world.Tap(UiWorld::Screen({}));
    EXPECT_EQ(log[1], "back:down");
}

// A sprite with a box collider in the scene, at world position p.
SceneObject* SceneSprite(escape::RunContext& run, const char* name, Vec2 p, int order) {
    SceneObject* o = run.CreateObject(name);
    o->GetTransform()->SetLocalPosition(Vec3(p));
    // The box reaches one world unit to each side of p, which the tap positions in the tests rely
    // on.
    o->AddComponent<BoxCollider2D>()->size = {2, 2};
    o->AddComponent<SpriteRenderer>()->sortingOrder = order;
    return o;
}

TEST_F(EventFixture, UiLiesAboveTheSceneAndTheTopSpriteWins) {
    // "low" covers x from -1 to 1 and "high" from -0.5 to 1.5. At 100 pixels per unit the tap at
    // 50 px is x = 0.5, inside both, so the sorting order decides.
    Record(SceneSprite(run, "low", {0, 0}, 1));
    Record(SceneSprite(run, "high", {0.5f, 0}, 5));
    world.Tap(UiWorld::Screen({50, 0}));  // world (0.5, 0): both sprites
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[1], "high:down");
    log.clear();
    // Reaches 200 px to each side, so it covers both taps that follow, at 50 and at -150.
    Record(world.AddImage("panel", {0, 0}, {400, 400}));
    world.Tap(UiWorld::Screen({50, 0}));
    EXPECT_EQ(log[1], "panel:down");
    log.clear();
    world.Tap(UiWorld::Screen({-150, 0}));  // world (-1.5, 0): panel only... and low is off at -1
    EXPECT_EQ(log[1], "panel:down");
}

TEST_F(EventFixture, SceneHitsFollowTheCamera) {
    // The view is 10.8 units wide, 5.4 to each side of the camera, so a door at x = 20 starts out
    // of sight and the first tap finds nothing.
    Record(SceneSprite(run, "door", {20, 0}, 0));
    world.Tap(UiWorld::Screen({}));
    EXPECT_TRUE(log.empty());
    // Keeps the fixture's z of -10 and moves only x, so the screen centre now falls on the door.
    world.camera->GetTransform()->SetLocalPosition({20, 0, -10});
    world.Tap(UiWorld::Screen({}));
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[4], "door:click");
}

struct ClickCountCase {
    const char* what;
    std::vector<double> gaps;  // seconds from one press to the next
    // Holds one entry more than the gaps, as the first press has no gap before it.
    std::vector<int> counts;
};

class ClickCounts : public EventFixture, public ::testing::WithParamInterface<ClickCountCase> {};

// With the mouse (no touch), the pointer data lives for the whole run, so
// the 0.3 s rule is seen alone.
TEST_P(ClickCounts, WithinAndBeyondThreeTenths) {
    const ClickCountCase& c = GetParam();
    run.GetInput().SetTouchSupported(false);
    auto* rec = Record(world.AddImage("btn", {0, 0}, {200, 200}));
    // Each gap must be longer than two frames of 1/60 s, since the helper spends one on the
    // release and one on the new press.
    testing::ClickWithGaps(run, UiWorld::Screen({}), c.gaps);
    EXPECT_EQ(rec->clickCounts, c.counts) << c.what;
}

// A gap of exactly 0.3 s already counts as late: gaps of 0.2 and 0.3 give 1, 2, 1.
INSTANTIATE_TEST_SUITE_P(Gaps, ClickCounts,
                         ::testing::Values(ClickCountCase{"one tap", {}, {1}},
                                           ClickCountCase{"two quick taps", {0.2}, {1, 2}},
                                           ClickCountCase{"three quick taps", {0.1, 0.1}, {1, 2, 3}},
                                           ClickCountCase{"third tap late", {0.2, 0.3}, {1, 2, 1}},
                                           ClickCountCase{"second tap late", {0.35}, {1, 1}}));

TEST_F(EventFixture, PressOnAnotherObjectStartsTheCountAgain) {
    run.GetInput().SetTouchSupported(false);
    auto* a = Record(world.AddImage("a", {-300, 0}, {200, 200}));
    auto* b = Record(world.AddImage("b", {300, 0}, {200, 200}));
    world.Tap(UiWorld::Screen({-300, 0}));
    // Follows the press on "a" at once, yet counts as 1 because the target changed. Only the next
    // tap, on the same object, reaches 2.
    world.Tap(UiWorld::Screen({300, 0}));
    world.Tap(UiWorld::Screen({300, 0}));
    EXPECT_EQ(a->clickCounts, (std::vector<int>{1}));
    EXPECT_EQ(b->clickCounts, (std::vector<int>{1, 2}));
}

TEST_F(EventFixture, DestroyingTheTargetInsideItsHandlerIsSafe) {
    SceneObject* btn = world.AddImage("btn", {0, 0}, {200, 200});
    auto* b = btn->AddComponent<Button>();
    // The object goes away in the middle of the tap, while its exit event is still due.
    b->onClick.AddListener([&] { run.Objects().Destroy(btn); });
    world.Tap(UiWorld::Screen({}));
    // The step lets the destruction finish before the lookup by name.
    run.Step();
    EXPECT_EQ(run.Find("btn"), nullptr);
    world.Tap(UiWorld::Screen({}));  // nothing there any more
}

}  // namespace
}  // namespace escape

namespace escape {
namespace {

TEST_F(EventFixture, MaskedGraphicsAreHitOnlyInsideTheMask) {
    SceneObject* viewport = world.AddImage("viewport", {0, 0}, {200, 200});
    // Leaves the item as the only graphic that can take a hit, so the result depends on the mask
    // alone.
    viewport->GetComponent<Image>()->raycastTarget = false;
    viewport->AddComponent<RectMask2D>();
    // A long row of content, mostly outside the viewport.
    Record(world.AddImage("item", {300, 0}, {800, 100}, viewport));
    world.Tap(UiWorld::Screen({50, 0}));  // inside the viewport, on the item
    world.Tap(UiWorld::Screen({400, 0}));  // on the item, outside the viewport
    // The item spans x from -100 to 700 but the mask shows only -100 to 100. The tap at 50 counts
    // and the one at 400 does not, hence exactly one click.
    EXPECT_EQ(std::count(log.begin(), log.end(), "item:click"), 1);
}

}  // namespace
}  // namespace escape
