// Touches with phases, the mouse view of touch 0, and keys, as the frame sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"

namespace {

using escape::Key;
using escape::TouchPhase;
using escape::Vec2;

// One raw event, queued before the frame in which it is listed.
struct RawEvent {
    // A Cancel passes only its finger on to the input, so its `at` is never read and a case may
    // leave it empty.
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger;
    Vec2 at;
};

// The test runs one frame for each entry of `seen`, not of `framesOfEvents`. A case may list fewer
// event frames, and the rest run with nothing queued, but event frames beyond the length of `seen`
// would never be queued.
struct PhaseCase {
    const char* name;
    std::vector<std::vector<RawEvent>> framesOfEvents;          // queued before each frame
    std::vector<std::vector<std::pair<int, TouchPhase>>> seen;  // touches seen in each frame
};

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

// Steps frame by frame and compares the whole touch list each time, so an extra touch, a lost one
// or a changed order fails as well as a wrong phase.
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
        // The events must be queued before this step, which turns them into the touches read
        // below.
        run.Step();
        std::vector<std::pair<int, TouchPhase>> got;
        for (const auto& t : input.Touches()) got.emplace_back(t.fingerId, t.phase);
        EXPECT_EQ(got, c.seen[f]) << "frame " << f + 1;
    }
}

using E = RawEvent;
using TP = TouchPhase;

// In DownAndUpQueuedTogetherTakeTwoFrames both events come before frame 1, yet the touch is Began
// in frame 1 and Ended in frame 2, so a quick tap still shows its press. In Dragging the last
// queue holds a move and an up, which show as one Ended, not as Moved first. A touch that Ended or
// was Canceled is gone one frame later.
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
    // A new touch has no earlier position to measure from, so its delta is zero and not its
    // distance from the origin.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));
    in.PointerMove(0, {110, 190});
    run.Step();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    // Position now minus position a frame ago: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{10, -10}));
    in.PointerUp(0, {110, 190});
    run.Step();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // In the frame of the release the button already counts as not held, while GetMouseButtonUp is
    // true for that one frame.
    EXPECT_FALSE(in.GetMouseButton(0));
    // One more frame with no events ends the release and drops the touch from the list.
    run.Step();
    EXPECT_FALSE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, KeyDownIsTrueForOneFrame) {
    escape::RunContext run;
    escape::Input& in = run.GetInput();
    in.KeyDown(Key::Escape);
    run.Step();
    // Escape was pressed and Back is asked: both names have to answer for the same key.
    EXPECT_TRUE(in.GetKeyDown(Key::Back));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    run.Step();
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKey(Key::Escape));
    in.KeyUp(Key::Escape);
    in.KeyDown(Key::Escape);  // pressed again within one frame
    run.Step();
    // The key is held both before and after this frame, so comparing held states alone would miss
    // the new press. The queued events themselves have to count.
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
}

TEST(Input, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    escape::RunContext run;
    escape::Input& in = run.GetInput();
    // Set before any finger goes down, so both presses below meet the setting.
    in.SetMultiTouchEnabled(false);
    in.PointerDown(0, {1, 1});
    in.PointerDown(1, {2, 2});
    run.Step();
    // An assertion that stops the test, because the next line reads touch 0 and needs one to
    // exist.
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
}

// A swipe recogniser as a game writes one: it reads the frame's events one by
// one, writes each down, and names the swipe when the pointer is lifted
// `minDistance` or more from where it went down.
class SwipeRecognizer : public escape::Component, public escape::IInputEventHandler {
public:
    // A scene can set this through the field registered in LoadSwipers. The 100 holds when the
    // scene leaves it out.
    float minDistance = 100;
    std::vector<std::string> heard;
    std::vector<std::string> swipes;
    void OnInputEvent(const escape::InputEvent& e) override {
        using Kind = escape::InputEvent::Kind;
        // The cast to int drops fractions, so the tests use whole coordinates to keep the text
        // exact.
        auto at = [](Vec2 p) { return "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")"; };
        switch (e.kind) {
            case Kind::PointerDown:
                // There is one start for all pointers, so the newest press sets it. The tests here
                // hold down one pointer at a time.
                start_ = e.position;
                heard.push_back("down " + std::to_string(e.pointerId) + " " + at(e.position));
                break;
            case Kind::PointerDrag: heard.push_back("drag " + at(e.position) + " by " + at(e.delta)); break;
            case Kind::PointerUp: {
                heard.push_back("up " + at(e.position));
                // Measured from press to release, not from the last drag. With a press at
                // (100,200) and a release at (320,205) it is (220,5).
                Vec2 d = e.position - start_;
                // The length must reach minDistance, then the longer axis names the swipe: (220,5)
                // is about 220 long and gives "right". On a tie the strict comparison picks the
                // vertical axis, and a growing y counts as up.
                if (std::hypot(d.x, d.y) >= minDistance)
                    swipes.push_back(std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? "right" : "left") : (d.y > 0 ? "up" : "down"));
                break;
            }
            // A cancelled pointer is only written down. It is never measured, so it cannot end as
            // a swipe.
            case Kind::PointerCancel: heard.push_back("cancel " + std::to_string(e.pointerId)); break;
            case Kind::KeyDown: heard.push_back("key down " + std::to_string(int(e.key))); break;
            case Kind::KeyUp: heard.push_back("key up " + std::to_string(int(e.key))); break;
        }
    }

private:
    Vec2 start_;
};

// A scene whose "Swiper" object carries the recogniser.
std::vector<SwipeRecognizer*> LoadSwipers(escape::RunContext& run, const nlohmann::json& objects) {
    // The registry is global while several tests in one process call this function, so the class
    // is registered the first time only.
    static std::once_flag once;
    std::call_once(once, [] {
        escape::ClassRegistry::Global()
            .Register<SwipeRecognizer>("SwipeRecognizer")
            .Field("minDistance", &SwipeRecognizer::minDistance);
    });
    escape::LoadResult result =
        escape::LoadSceneDocument(nlohmann::json{{"objects", objects}}, "swipe.json", run.Scenes().Active().handle);
    // An EXPECT and not an ASSERT, since gtest's ASSERT macros return without a value and this
    // function has one to return. The callers check the number of swipers instead.
    EXPECT_TRUE(result.ok) << result.error;
    std::vector<SwipeRecognizer*> out;
    // One entry for each root, in the order of the result's roots. OnlyLiveComponentsHearThem
    // relies on that being the order of the scene's objects.
    for (auto* root : result.roots) out.push_back(root->GetComponent<SwipeRecognizer>());
    return out;
}

TEST(InputEvents, AComponentHearsEachPressMoveAndReleaseOfTheFrame) {
    escape::RunContext run;
    auto swipers = LoadSwipers(
        run, {{{"name", "Swiper"}, {"components", {{{"class", "SwipeRecognizer"}, {"minDistance", 150}}}}}});
    ASSERT_EQ(swipers.size(), 1u);
    SwipeRecognizer* swiper = swipers[0];
    escape::Input& in = run.GetInput();
    run.Step();  // started
    in.PointerDown(0, {100, 200});
    run.Step();
    in.PointerMove(0, {150, 200});
    in.PointerMove(0, {150, 200});  // no movement: no drag
    in.PointerMove(0, {220, 210});  // two moves in one frame are two events
    run.Step();
    run.Step();  // nothing happened: nothing heard
    in.PointerMove(0, {300, 210});
    in.PointerUp(0, {320, 205});
    run.Step();
    // Each drag is measured from the event before it, not from the last frame: (100,200) to
    // (150,200) is (50,0), then (150,200) to (220,210) is (70,10). The release at (320,205) lies
    // away from the last drag at (300,210) but adds no drag of its own.
    EXPECT_EQ(swiper->heard, (std::vector<std::string>{"down 0 (100,200)", "drag (150,200) by (50,0)",
                                                        "drag (220,210) by (70,10)", "drag (300,210) by (80,0)",
                                                        "up (320,205)"}));
    // From (100,200) to (320,205) is about 220, past the 150 set in the scene, and mostly to the
    // right.
    EXPECT_EQ(swiper->swipes, std::vector<std::string>{"right"});
}

TEST(InputEvents, KeysCancelsAndShortSwipes) {
    escape::RunContext run;
    auto swipers = LoadSwipers(run, {{{"name", "Swiper"}, {"components", {{{"class", "SwipeRecognizer"}}}}}});
    ASSERT_EQ(swipers.size(), 1u);
    escape::Input& in = run.GetInput();
    run.Step();
    in.KeyDown(Key::Escape);
    in.KeyDown(Key::Escape);  // already held: no second event
    in.PointerDown(1, {10, 10});
    run.Step();
    in.PointerMove(1, {10, 60});
    in.PointerUp(1, {10, 60});  // 50 pixels: too short for a swipe
    in.KeyUp(Key::Escape);
    in.KeyUp(Key::Space);  // not held: no event
    run.Step();
    in.PointerDown(2, {0, 0});
    run.Step();
    in.PointerCancel(2);
    run.Step();
    const std::string esc = std::to_string(int(Key::Escape));
    // Keys and pointers are heard in the one order in which they were queued: the Escape press
    // before pointer 1 goes down, its release after pointer 1 goes up. The second Escape press and
    // the release of Space leave no trace.
    EXPECT_EQ(swipers[0]->heard,
              (std::vector<std::string>{"key down " + esc, "down 1 (10,10)", "drag (10,60) by (0,50)", "up (10,60)",
                                        "key up " + esc, "down 2 (0,0)", "cancel 2"}));
    // Pointer 1 moved 50, under the default 100, and pointer 2 was cancelled.
    EXPECT_TRUE(swipers[0]->swipes.empty());
}

TEST(InputEvents, OnlyLiveComponentsHearThem) {
    escape::RunContext run;
    // The same component in three states: live, disabled itself, and on an inactive object. Only
    // the first may hear the press.
    auto swipers = LoadSwipers(run, {{{"name", "On"}, {"components", {{{"class", "SwipeRecognizer"}}}}},
                                     {{"name", "Off"}, {"components", {{{"class", "SwipeRecognizer"}, {"enabled", false}}}}},
                                     {{"name", "Hidden"}, {"active", false}, {"components", {{{"class", "SwipeRecognizer"}}}}}});
    ASSERT_EQ(swipers.size(), 3u);
    run.Step();
    run.GetInput().PointerDown(0, {5, 5});
    run.Step();
    EXPECT_EQ(swipers[0]->heard.size(), 1u);
    EXPECT_TRUE(swipers[1]->heard.empty());
    EXPECT_TRUE(swipers[2]->heard.empty());
    // The request comes before the release is queued, so the release must not reach the component
    // in the next step. Nothing reads swipers[0] after that step, as its object is gone by then.
    run.Objects().Destroy(swipers[0]->Owner());
    run.GetInput().PointerUp(0, {5, 5});
    run.Step();  // destroyed, so nothing more reaches it; no crash
}

}  // namespace
