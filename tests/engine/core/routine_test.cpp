// Resumable routines: their waits, and how they stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace {

using escape::EndOfFrame;
using escape::NextFrame;
using escape::Routine;
using escape::RoutineHandle;
using escape::WaitRealSeconds;
using escape::WaitSeconds;
using escape::WaitUntil;

// Records what happens to a component, in order, as words with the frame number attached, so tests
// can compare whole sequences. Its update callbacks and its routines write to the same `marks`
// list, which shows where a resumed routine falls between them. The tests start a routine through
// StartRoutine, which runs it up to its first wait at once, and then move the run on with Step.
// Later tests cover the clocks behind the waits and the ways a routine is ended.
struct Host : escape::Component {
    std::vector<std::string> marks;
    int updates = 0;
    void OnUpdate() override {
        marks.push_back("update" + std::to_string(escape::RunContext::Current().Frames().FrameCount()));
    }
    void OnLateUpdate() override {
        marks.push_back("late" + std::to_string(escape::RunContext::Current().Frames().FrameCount()));
    }
    void Mark(const std::string& what) {
        marks.push_back(what + std::to_string(escape::RunContext::Current().Frames().FrameCount()));
    }
    // Leaves n ticks, one per frame beginning with the frame it is started in, and "done" in the
    // frame after the last tick.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Mark("tick");
            co_await NextFrame{};
        }
        Mark("done");
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame{};
        Mark("end");
    }
    Routine Sleep(double s, bool real) {
        if (real) {
            co_await WaitRealSeconds{s};
        } else {
            co_await WaitSeconds{s};
        }
        Mark("woke");
    }
    Routine Inner() {
        Mark("inner");
        co_await NextFrame{};
        Mark("inner");
    }
    // Resumes in the same frame in which Inner ends, so "outer" carries the number of Inner's
    // second mark.
    Routine Outer() {
        co_await Inner();
        Mark("outer");
    }
    // Has no end of its own, so when it is no longer running something must have stopped it.
    Routine Forever() {
        for (;;) {
            Mark("loop");
            co_await NextFrame{};
        }
    }
};

struct Fixture : ::testing::Test {
    escape::RunContext run{{.fixedStep = 0.1}};
    // The initialiser uses `run`, so `run` has to stay declared above it.
    Host* host = run.CreateObject("Host")->AddComponent<Host>();
    std::vector<std::string> Marks(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& m : host->marks) {
            // A search limited to position 0 matches only marks that begin with the prefix.
            if (m.rfind(prefix, 0) == 0) out.push_back(m);
        }
        return out;
    }
};

using Routines = Fixture;

TEST_F(Routines, NextFrameResumesAfterTheUpdatesOfTheNextFrame) {
    run.Step();  // host started
    host->marks.clear();
    // Runs to the first wait right here, while the frame count is still 1, which gives "tick1"
    // before frame 2 begins.
    host->StartRoutine(host->Frames(2));
    run.Step();
    run.Step();
    // In frames 2 and 3 the routine's mark falls between the update and the late update.
    EXPECT_EQ(host->marks, (std::vector<std::string>{"tick1", "update2", "tick2", "late2", "update3", "done3", "late3"}));
}

TEST_F(Routines, EndOfFrameComesAfterTheLateUpdates) {
    run.Step();
    host->marks.clear();
    host->StartRoutine(host->AtEndOfFrame());
    run.Step();
    // Started outside a frame: the next end of frame is frame 2's.
    EXPECT_EQ(host->marks, (std::vector<std::string>{"update2", "late2", "end2"}));
}

struct SleepCase {
    const char* name;
    double seconds;
    bool real;
    float timeScale;
    int frameItWakes;  // with a step of 0.1 s
};

class RoutineSleeps : public ::testing::TestWithParam<SleepCase> {};

TEST_P(RoutineSleeps, WakeOnTheirClock) {
    const SleepCase& c = GetParam();
    escape::RunContext run({.fixedStep = 0.1});
    Host* host = run.CreateObject("Host")->AddComponent<Host>();
    // Set before the first frame, so the whole sleep is measured at this scale.
    run.GetTime().timeScale = c.timeScale;
    host->StartRoutine(host->Sleep(c.seconds, c.real));
    int woke = -1;
    // The limit of 20 frames ends the loop for a sleeper that never wakes; `woke` then stays -1,
    // which is what the frozen case expects.
    for (int frame = 1; frame <= 20 && woke < 0; ++frame) {
        run.Step();
        for (auto& m : host->marks) {
            if (m.rfind("woke", 0) == 0) woke = frame;
        }
    }
    EXPECT_EQ(woke, c.frameItWakes);
}

// At half speed each 0.1 s step adds 0.05 s of scaled time, so 0.3 s takes 6 frames, while the
// real clock needs 3. A wait of zero still gives up one frame.
INSTANTIATE_TEST_SUITE_P(Cases, RoutineSleeps,
                         ::testing::Values(SleepCase{"ScaledAtFullSpeed", 0.3, false, 1.0f, 3},
                                           SleepCase{"ScaledAtHalfSpeed", 0.3, false, 0.5f, 6},
                                           SleepCase{"RealIgnoresTheScale", 0.3, true, 0.5f, 3},
                                           SleepCase{"ZeroWaitsOneFrame", 0.0, false, 1.0f, 1},
                                           SleepCase{"ScaledIsFrozenAtZero", 0.1, false, 0.0f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, WaitUntilChecksEachFrame) {
    bool open = false;
    // Host and flag are passed as parameters, not captured: a coroutine keeps copies of its
    // parameters, but captures live in the lambda object, a temporary that is gone after this
    // statement, before the routine resumes.
    host->StartRoutine([](Host* h, bool* flag) -> Routine {
        co_await WaitUntil{[flag] { return *flag; }};
        h->Mark("open");
    }(host, &open));
    run.Step();
    run.Step();
    EXPECT_TRUE(Marks("open").empty());
    open = true;
    run.Step();
    EXPECT_EQ(Marks("open"), (std::vector<std::string>{"open3"}));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
    host->StartRoutine(host->Outer());
    run.Step();
    // No frame has run at the start, so the first mark is "inner0"; the second comes when frame 1
    // resumes Inner.
    EXPECT_EQ(Marks("inner"), (std::vector<std::string>{"inner0", "inner1"}));
    EXPECT_EQ(Marks("outer"), (std::vector<std::string>{"outer1"}));
}

// Each way of stopping a routine ends it before its next frame.
struct StopCase {
    const char* name;
    std::function<void(Host&, RoutineHandle)> stop;
};

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, EndTheRoutine) {
    escape::RunContext run;
    // Held by Ref, because some cases destroy the host and the check further down has to find out
    // whether it is still there.
    escape::Ref<Host> host(run.CreateObject("Host")->AddComponent<Host>());
    RoutineHandle handle = host->StartRoutine(host->Forever(), "spin");
    run.Step();
    ASSERT_TRUE(run.Routines().IsRunning(handle));
    GetParam().stop(*host, handle);
    run.Step();
    run.Step();
    EXPECT_FALSE(run.Routines().IsRunning(handle));
    // A stopped routine is also taken off the list, not merely marked as ended.
    EXPECT_EQ(run.Routines().Count(), 0u);
    if (host) {
        size_t loops = 0;
        for (auto& m : host->marks) loops += m.rfind("loop", 0) == 0;
        EXPECT_EQ(loops, 2u);  // frames 0 and 1 only
        // A disabled or deactivated host may start routines again once back.
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStops,
    ::testing::Values(StopCase{"ByHandle", [](Host& h, RoutineHandle r) { h.StopRoutine(r); }},
                      StopCase{"ByName", [](Host& h, RoutineHandle) { h.StopRoutine("spin"); }},
                      StopCase{"All", [](Host& h, RoutineHandle) { h.StopAllRoutines(); }},
                      StopCase{"DisablingTheComponent", [](Host& h, RoutineHandle) { h.SetEnabled(false); }},
                      StopCase{"DeactivatingTheObject", [](Host& h, RoutineHandle) { h.Owner()->SetActive(false); }},
                      StopCase{"DestroyingTheComponent",
                               [](Host& h, RoutineHandle) { escape::RunContext::Current().Objects().Destroy(&h); }},
                      StopCase{"DestroyingTheObject",
                               [](Host& h, RoutineHandle) {
                                   escape::RunContext::Current().Objects().Destroy(h.Owner());
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, StoppingByNameLeavesOtherNamesRunning) {
    RoutineHandle a = host->StartRoutine(host->Forever(), "a");
    RoutineHandle b = host->StartRoutine(host->Forever(), "b");
    host->StopRoutine("a");
    // Checked without a Step in between: a stop shows in IsRunning at once.
    EXPECT_FALSE(run.Routines().IsRunning(a));
    EXPECT_TRUE(run.Routines().IsRunning(b));
}

TEST_F(Routines, AnInactiveComponentCannotStartOne) {
    host->SetEnabled(false);
    escape::LogCapture log;
    RoutineHandle h = host->StartRoutine(host->Forever());
    EXPECT_FALSE(h);
    // The body did not run even as far as its first wait, which would have left a "tick" or "loop"
    // mark.
    EXPECT_TRUE(host->marks.empty());
    EXPECT_TRUE(log.Contains("not active"));
}

TEST_F(Routines, ARoutineMayStopItselfAndStartAnother) {
    host->StartRoutine([](Host* h) -> Routine {
        h->Mark("first");
        co_await NextFrame{};
        // Runs its first part inside this call, hence "tick1". It is not resumed again in the same
        // frame, so "done" comes in frame 2.
        h->StartRoutine(h->Frames(1), "next");
        h->StopRoutine("self");
        h->Mark("rest");  // a stopped routine finishes its current step, then never resumes
        co_await NextFrame{};
        h->Mark("unreachable");
    }(host), "self");
    run.Step();
    run.Step();
    EXPECT_EQ(Marks("rest"), (std::vector<std::string>{"rest1"}));
    EXPECT_EQ(Marks("unreachable"), std::vector<std::string>{});
    EXPECT_EQ(Marks("tick"), (std::vector<std::string>{"tick1"}));
    EXPECT_EQ(Marks("done"), (std::vector<std::string>{"done2"}));
}

}  // namespace
