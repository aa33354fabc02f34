/*
 * Checks how PointerRouter turns mouse and finger events into the touches that Input reports. Each
 * case is a table row: lists of events, one list per frame, and the touches expected after the
 * last frame. The test feeds a frame's events to the router, steps the run so that Input moves on,
 * and repeats. Only the final state is compared, so earlier frames serve as setup.
 */
#include <gtest/gtest.h>

#include "engine/backend/pointer_router.h"
#include "engine/core/run.h"

namespace escape {
namespace {

// One window event, in output pixels from the top-left of a 100-pixel-high output.
struct Event {
    enum Kind { MouseDown, MouseMove, MouseUp, FingerDown, FingerMove, FingerUp } kind;
    // The window system's finger number, not the touch id that the router hands out; mouse events
    // ignore it.
    int64_t finger = 0;
    Vec2 at;
};

struct Expected {
    int fingerId;
    TouchPhase phase;
    Vec2 position;  // from the bottom-left
};

struct RouteCase {
    const char* what;
    // An empty inner list is a frame in which nothing happens, which is how a held press becomes
    // Stationary.
    std::vector<std::vector<Event>> frames;  // events before each frame
    std::vector<Expected> lastFrame;          // the touches of the last frame
};

class PointerRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PointerRouting, BecomesTouchesWithPhases) {
    const RouteCase& c = GetParam();
    escape::RunContext ctx;
    PointerRouter router;
    Input& input = ctx.GetInput();
    for (const auto& frame : c.frames) {
        for (const Event& e : frame) {
            switch (e.kind) {
                case Event::MouseDown: router.MouseDown(input, e.at, 100); break;
                case Event::MouseMove: router.MouseMove(input, e.at, 100); break;
                case Event::MouseUp: router.MouseUp(input, e.at, 100); break;
                case Event::FingerDown: router.FingerDown(input, e.finger, e.at, 100); break;
                case Event::FingerMove: router.FingerMove(input, e.finger, e.at, 100); break;
                case Event::FingerUp: router.FingerUp(input, e.finger, e.at, 100); break;
            }
        }
        ctx.Step();
    }
    // Equal counts plus a search by id for each expected touch rule out extra touches, while
    // leaving their order free.
    ASSERT_EQ(input.TouchCount(), static_cast<int>(c.lastFrame.size())) << c.what;
    for (const Expected& want : c.lastFrame) {
        bool found = false;
        for (const Touch& t : input.Touches()) {
            if (t.fingerId != want.fingerId) continue;
            found = true;
            EXPECT_EQ(t.phase, want.phase) << c.what << " finger " << want.fingerId;
            EXPECT_EQ(t.position, want.position) << c.what << " finger " << want.fingerId;
        }
        EXPECT_TRUE(found) << c.what << " finger " << want.fingerId;
    }
}

using E = Event;
// Heights are flipped against the 100-pixel output, so a press at y 30 is a touch at y 70. Touch
// ids come from the lowest free slot, not from the finger number: 901 and 77 become 0 and 1, and a
// finger gets 1 while the mouse holds 0. In the reuse case finger 1 has id 0 and finger 2 has id
// 1; lifting finger 1 frees 0, which finger 3 takes a frame later while id 1 stays Stationary. A
// second mouse press must leave the position at the first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerRouting,
    ::testing::Values(
        RouteCase{"press is touch 0, flipped", {{{E::MouseDown, 0, {10, 30}}}}, {{0, TouchPhase::Began, {10, 70}}}},
        RouteCase{"drag moves",
                  {{{E::MouseDown, 0, {10, 30}}}, {{E::MouseMove, 0, {20, 30}}}},
                  {{0, TouchPhase::Moved, {20, 70}}}},
        RouteCase{"held still", {{{E::MouseDown, 0, {10, 30}}}, {}}, {{0, TouchPhase::Stationary, {10, 70}}}},
        RouteCase{"release ends", {{{E::MouseDown, 0, {10, 30}}}, {{E::MouseUp, 0, {12, 30}}}},
                  {{0, TouchPhase::Ended, {12, 70}}}},
        RouteCase{"hover without a press is no touch", {{{E::MouseMove, 0, {10, 30}}}}, {}},
        RouteCase{"a second press while held is ignored",
                  {{{E::MouseDown, 0, {10, 30}}}, {{E::MouseDown, 0, {50, 50}}}},
                  {{0, TouchPhase::Stationary, {10, 70}}}},
        RouteCase{"fingers take the lowest free ids",
                  {{{E::FingerDown, 901, {1, 1}}, {E::FingerDown, 77, {2, 2}}}},
                  {{0, TouchPhase::Began, {1, 99}}, {1, TouchPhase::Began, {2, 98}}}},
        RouteCase{"a finger while the mouse holds touch 0",
                  {{{E::MouseDown, 0, {5, 5}}, {E::FingerDown, 3, {2, 2}}}},
                  {{0, TouchPhase::Began, {5, 95}}, {1, TouchPhase::Began, {2, 98}}}},
        RouteCase{"a freed id is reused",
                  {{{E::FingerDown, 1, {1, 1}}, {E::FingerDown, 2, {2, 2}}},
                   {{E::FingerUp, 1, {1, 1}}},
                   {{E::FingerDown, 3, {3, 3}}}},
                  {{0, TouchPhase::Began, {3, 97}}, {1, TouchPhase::Stationary, {2, 98}}}},
        RouteCase{"unknown fingers are ignored", {{{E::FingerMove, 5, {1, 1}}, {E::FingerUp, 6, {1, 1}}}}, {}}));

}  // namespace
}  // namespace escape
