// Touches with phases, the mouse view of touch 0, and keys, as the frame sees them.
#include <gtest/gtest.h>

#include "engine/core/run.h"

namespace {

using escape::Key;
using escape::TouchPhase;
using escape::Vec2;

// One raw event, queued before the frame in which it is listed.
struct RawEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger;
    Vec2 at;
};

struct PhaseCase {
    const char* name;
    std::vector<std::vector<RawEvent>> framesOfEvents;          // queued before each frame
    std::vector<std::vector<std::pair<int, TouchPhase>>> seen;  // touches seen in each frame
};

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FollowTheRawEvents) {
    const PhaseCase& c = GetParam();
    escape::RunContext run;
    escape::Input& input = run.GetInput();
    for (size_t f = 0; f < c.seen.size(); ++f) {
        if (f < c.framesOfEvents.size()) {
            for (const RawEvent& e : c.framesOfEvents[f]) {
                switch (e.kind) {
                    case RawEvent::Down: input.PointerDown(e.finger, e.at); break;
                    case RawEvent::Move: input.PointerMove(e.finger, e.at); break;
                    case RawEvent::Up: input.PointerUp(e.finger, e.at); break;
                    case RawEvent::Cancel: input.PointerCancel(e.finger); break;
                }
            }
        }
        run.Step();
        std::vector<std::pair<int, TouchPhase>> got;
        for (const auto& t : input.Touches()) got.emplace_back(t.fingerId, t.phase);
        EXPECT_EQ(got, c.seen[f]) << "frame " << f + 1;
    }
}

using E = RawEvent;
using TP = TouchPhase;

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchPhases,
    ::testing::Values(
        PhaseCase{"PressHoldRelease",
                  {{{E::Down, 0, {10, 10}}}, {}, {{E::Up, 0, {10, 10}}}, {}},
                  {{{0, TP::Began}}, {{0, TP::Stationary}}, {{0, TP::Ended}}, {}}},
        PhaseCase{"DownAndUpQueuedTogetherTakeTwoFrames",
                  {{{E::Down, 0, {5, 5}}, {E::Up, 0, {5, 5}}}},
                  {{{0, TP::Began}}, {{0, TP::Ended}}, {}}},
        PhaseCase{"Dragging",
                  {{{E::Down, 0, {0, 0}}}, {{E::Move, 0, {3, 4}}}, {}, {{E::Move, 0, {6, 8}}, {E::Up, 0, {7, 8}}}},
                  {{{0, TP::Began}}, {{0, TP::Moved}}, {{0, TP::Stationary}}, {{0, TP::Ended}}, {}}},
        PhaseCase{"TwoFingers",
                  {{{E::Down, 0, {0, 0}}, {E::Down, 1, {50, 50}}}, {{E::Up, 0, {0, 0}}}, {{E::Cancel, 1, {}}}},
                  {{{0, TP::Began}, {1, TP::Began}}, {{0, TP::Ended}, {1, TP::Stationary}}, {{1, TP::Canceled}}, {}}},
        PhaseCase{"UpWithoutDownIsIgnored", {{{E::Up, 3, {1, 1}}}}, {{}}},
        PhaseCase{"ASecondDownOfAHeldFingerIsIgnored",
                  {{{E::Down, 0, {1, 1}}}, {{E::Down, 0, {2, 2}}}},
                  {{{0, TP::Began}}, {{0, TP::Stationary}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, TouchZeroIsTheMouseAndDeltasAreSinceLastFrame) {
    escape::RunContext run;
    escape::Input& in = run.GetInput();
    in.PointerDown(0, {100, 200});
    run.Step();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.MousePosition(), (Vec2{100, 200}));
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    in.PointerMove(0, {110, 190});
    run.Step();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{10, -10}));
    in.PointerUp(0, {110, 190});
    run.Step();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    run.Step();
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, KeyDownIsTrueForOneFrame) {
    escape::RunContext run;
    escape::Input& in = run.GetInput();
    in.KeyDown(Key::Escape);
    run.Step();
    EXPECT_TRUE(in.GetKeyDown(Key::Back));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    run.Step();
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    in.KeyUp(Key::Escape);
    in.KeyDown(Key::Escape);  // pressed again within one frame
    run.Step();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
}

TEST(Input, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    escape::RunContext run;
    escape::Input& in = run.GetInput();
    in.SetMultiTouchEnabled(false);
    in.PointerDown(0, {1, 1});
    in.PointerDown(1, {2, 2});
    run.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
}

}  // namespace
