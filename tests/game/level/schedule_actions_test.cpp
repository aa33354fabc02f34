// Timers for level machines. A "Clock" machine runs a VTSchedule whose ticks
// (event TICK) each switch a "Counter" machine into counting once, in
// whatever state the clock is then; the clock's states are reached by global
// transitions (LEAVE, BACK, PAUSE, RESUME, OTHER).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/class_registry.h"
#include "game/core/rz_schedule.h"
#include "game/level/actions/vt_schedule_actions.h"
#include "game/level/shcedule_time.h"
#include "game/level/vt_schedule_com.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using escape::VTScheduleCom;

// Each timer built here raises TICK, the one event the clock's listeners wait for, so two timers
// differ by id and settings and never by event. The defaults give a running timer of id 1 that
// goes away with its state.
Json Timer(float interval, float delay = 0, bool paused = false, bool exitRemove = true, int id = 1) {
    return {{"class", "VTSchedule"}, {"ID", id},          {"Interval", interval}, {"Delay", delay},
            {"Pasued", paused},      {"ExitRemove", exitRemove}, {"Event", "TICK"}};
}

// A tick travels from the timer to the clock's active state, whose listener switches the Counter
// machine into "Count". There IntAdd raises n, and FINISHED brings the machine back to "Wait",
// ready for the next tick.
struct ClockWorld {
    LevelFixture level;
    // Moved forward by TicksIn alone, so ticks that a test lets pass without measuring them show
    // up in its next TicksIn.
    int seen = 0;  // ticks counted so far

    // `timer` runs in the clock's start state; the ids are those its pausing and resuming states act on.
    explicit ClockWorld(const Json& timer, int pauseId = 1, int resumeId = 1) {
        // This listener is put into each of the clock's five states. Without it in "Left", for
        // example, a timer that outlives its state would look stopped, because its ticks would
        // reach nobody.
        Json listen = {{"class", "VTAnimatorEventToState"},
                       {"FsmComponent", Json{{"object", "Counter"}, {"component", "StateMachine"}}},
                       {"StateName", "Count"},
                       {"listenerEvent", "TICK"},
                       {"eatEvents", true}};
        JsonList ticking = {timer, listen};
        // "Other" holds a second timer that shares id 1 with the default one and outlives its
        // state too, which sets up a clash of ids on one object.
        Json clock = ObjectJson(
            "Clock",
            {StateJson("Ticking", ticking), StateJson("Left", {listen}),
             StateJson("Pausing", {Json{{"class", "VTSchedulePause"}, {"ID", pauseId}}, listen}),
             StateJson("Resuming", {Json{{"class", "VTScheduleResume"}, {"ID", resumeId}}, listen}),
             StateJson("Other", {Timer(1, 0, false, /*exitRemove=*/false), listen})},
            -3, 0);
        // Global transitions can be taken from whatever state is active, so a test may send these
        // events in any order. BACK enters "Ticking" anew and so runs its timer action again.
        clock["components"][0]["globalTransitions"] =
            Json::array({Json{{"event", "LEAVE"}, {"to", "Left"}}, Json{{"event", "BACK"}, {"to", "Ticking"}},
                         Json{{"event", "PAUSE"}, {"to", "Pausing"}}, Json{{"event", "RESUME"}, {"to", "Resuming"}},
                         Json{{"event", "OTHER"}, {"to", "Other"}}});
        Json counter = ObjectJson("Counter", {StateJson("Wait"),
                                              StateJson("Count", {Json{{"class", "IntAdd"}, {"intVariable", Json{{"var", "n"}}}}},
                                                        {{"FINISHED", "Wait"}})},
                                  3, 0);
        counter["components"][0]["variables"] = Json::array({Json{{"name", "n"}, {"type", "int"}, {"value", 0}}});
        level.Open({clock, counter});
    }
    // Reads the total since the start. A missing Counter gives -1, which no real count can be,
    // since n starts at 0 and grows by one for each tick.
    int Count() {
        escape::StateMachine* m = level.Machine("Counter");
        return m ? *m->variables.Get<int>("n") : -1;
    }
    // Ticks during `seconds` of frames of `frame` seconds.
    int TicksIn(double seconds, double frame = 0.5) {
        level.Advance(seconds, frame);
        int now = Count();
        // The exchange stores the new total and hands back the old one. With totals of 3 and then
        // 3 again, the first call returns 3 - 0 = 3 and the second returns 3 - 3 = 0.
        return now - std::exchange(seen, now);
    }
    void Send(const char* event) { level.Machine("Clock")->SendEvent(event); }
    // Looked up afresh on each call, and the Clock object must still exist. Removing just its
    // machine is fine here, while Send needs the machine as well.
    VTScheduleCom* Com() { return level.Find("Clock")->GetComponent<VTScheduleCom>(); }
};

// One setting of interval and delay with the exact times at which its ticks must be counted.
struct TimelineCase {
    const char* what;
    float interval, delay;
    std::vector<double> ticks;  // game times of the ticks in the first five seconds, frames of 0.5 s
};

class VTScheduleTimelines : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(VTScheduleTimelines, TicksAsTheSchedulersTimersDo) {
    const TimelineCase& c = GetParam();
    ClockWorld world(Timer(c.interval, c.delay));
    std::vector<double> ticks;
    // Ten frames of 0.5 s make the five seconds. Each tick is noted at the end time of its frame,
    // so two ticks in one frame would give the same time twice and fail the comparison.
    for (int frame = 1; frame <= 10; ++frame) {
        int n = world.TicksIn(0.5);
        for (int i = 0; i < n; ++i) ticks.push_back(frame * 0.5);
    }
    EXPECT_EQ(ticks, c.ticks) << c.what;
    EXPECT_EQ(world.level.StateOf("Clock"), "Ticking") << c.what;  // the machine went on; the timer runs on
}

// With delay 2 and interval 1 the first tick comes at 2 and the next one frame later, at 2.5, not
// at 3. From there the ticks are one second apart. With interval 0 the frame length sets the pace,
// which gives ten ticks in ten frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, VTScheduleTimelines,
    ::testing::Values(TimelineCase{"every second", 1, 0, {1, 2, 3, 4, 5}},
                      TimelineCase{"delay above the interval: the second tick at once", 1, 2, {2, 2.5, 3.5, 4.5}},
                      TimelineCase{"delay below the interval", 1, 0.5, {0.5, 1.5, 2.5, 3.5, 4.5}},
                      TimelineCase{"interval 0: every scheduler step", 0, 0,
                                   {0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}}));

// Uses the default ExitRemove of true, so leaving "Ticking" must both stop the ticks and take id 1
// off the component's list. The component itself stays on the object and can still be asked.
TEST(VTSchedule, LeavingTheStateStopsAndUnregistersTheTimer) {
    ClockWorld world(Timer(1));
    EXPECT_EQ(world.TicksIn(3), 3);
    ASSERT_NE(world.Com(), nullptr);
    EXPECT_NE(world.Com()->Find(1), nullptr);
    world.Send("LEAVE");
    EXPECT_EQ(world.TicksIn(3), 0);
    EXPECT_EQ(world.Com()->Find(1), nullptr);
}

// The timer keeps ticking in "Left", stops on entering "Pausing" and goes on from "Resuming",
// since both of those states act on id 1 by default. Its own state is not active in any of these
// steps.
TEST(VTSchedule, WithoutExitRemoveTheTimerOutlivesItsStateUntilPausedOrResumed) {
    ClockWorld world(Timer(1, 0, false, /*exitRemove=*/false));
    EXPECT_EQ(world.TicksIn(2), 2);
    world.Send("LEAVE");
    EXPECT_EQ(world.TicksIn(2), 2);
    world.Send("PAUSE");
    EXPECT_EQ(world.TicksIn(3), 0);
    world.Send("RESUME");
    EXPECT_EQ(world.TicksIn(2), 2);
    // Entering its state again while still listed restarts the same timer.
    world.Send("BACK");
    // The second entry into "Ticking" must not list a second timer; a count of 2 here would mean
    // that the old one was left behind.
    EXPECT_EQ(world.Com()->Count(), 1u);
    EXPECT_EQ(world.TicksIn(2), 2);
}

// The timer has id 1 in each case; what varies is the id that the "Resuming" state acts on.
struct PausedCase {
    const char* what;
    int resumeId;
    int ticksAfterResume;
};

class VTSchedulePaused : public ::testing::TestWithParam<PausedCase> {};

TEST_P(VTSchedulePaused, StartsPausedUntilAResumeOfItsId) {
    const PausedCase& c = GetParam();
    // ExitRemove has to be false here. RESUME leaves "Ticking", and a timer removed on that exit
    // would no longer be there for the resume action to find.
    ClockWorld world(Timer(1, 0, /*paused=*/true, /*exitRemove=*/false), 1, c.resumeId);
    EXPECT_EQ(world.TicksIn(3), 0) << c.what;
    world.Send("RESUME");
    EXPECT_EQ(world.TicksIn(3), c.ticksAfterResume) << c.what;
}

// A resume of id 1 gives ticks one, two and three seconds later, so 3 in three seconds. A resume
// of id 2 finds no such timer and leaves the paused one as it is, so 0.
INSTANTIATE_TEST_SUITE_P(Cases, VTSchedulePaused,
                         ::testing::Values(PausedCase{"the same id", 1, 3}, PausedCase{"another id", 2, 0}));

TEST(VTSchedule, DestroyingTheObjectTakesItsTimersOutOfTheScheduler) {
    ClockWorld world(Timer(1, 0, false, /*exitRemove=*/false));
    EXPECT_EQ(world.TicksIn(2), 2);
    // The list hands out the IVTSchedule base, while the scheduler is asked by address. The cast
    // gives the VTSchedule object itself, as a base pointer may hold another address once it is
    // turned into a void pointer.
    auto* timer = dynamic_cast<escape::VTSchedule*>(world.Com()->Find(1));
    ASSERT_NE(timer, nullptr);
    // Taken before the destruction and used afterwards as a mere key for HasTarget; the timer
    // behind it must not be touched any more by then.
    const void* owner = timer;
    EXPECT_TRUE(escape::RZSchedule::SP().HasTarget(owner));
    world.level.Run().Objects().Destroy(world.level.Find("Clock"));
    // The count lives in the Counter object, so it can still be read with the Clock gone. The
    // frames run here also come before the checks that the object and its scheduler entry have
    // disappeared.
    EXPECT_EQ(world.TicksIn(3), 0);
    EXPECT_EQ(world.level.Find("Clock"), nullptr);
    EXPECT_FALSE(escape::RZSchedule::SP().HasTarget(owner));
}

// Here the machine goes while its object and the timer component stay. The timer has already left
// its state, so no state exit is left to clean it up, and the removal of the machine has to do it.
TEST(VTSchedule, AMachineRemovedOnItsOwnTakesItsTimersWithIt) {
    ClockWorld world(Timer(1, 0, false, /*exitRemove=*/false));
    EXPECT_EQ(world.TicksIn(1), 1);
    world.Send("LEAVE");  // the timer outlives its state, still listed
    EXPECT_EQ(world.TicksIn(2), 2);
    world.level.Run().Objects().Destroy(world.level.Machine("Clock"));
    EXPECT_EQ(world.TicksIn(2), 0);
    EXPECT_EQ(world.Com()->Find(1), nullptr);
    world.level.Run().Objects().Destroy(world.level.Find("Clock"));  // the list holds nothing that is gone
    EXPECT_EQ(world.TicksIn(1), 0);
}

TEST(VTSchedule, TwoTimersOfOneIdOnAnObjectKeepTheFirstListed) {
    // Set up before the world, so that warnings from loading are captured along with the later
    // ones.
    escape::LogCapture log;
    ClockWorld world(Timer(1, 0, false, /*exitRemove=*/false));
    world.TicksIn(1);
    escape::IVTSchedule* first = world.Com()->Find(1);
    world.Send("OTHER");  // a second VTSchedule with id 1
    EXPECT_EQ(world.Com()->Find(1), first);
    // Exactly one warning: the clash is reported once, when "Other" brings in its timer, and not
    // again on each tick.
    EXPECT_EQ(WarningsWith(log, "timer id 1 is taken").size(), 1u);
    // Two seconds with two timers of interval 1 give 2 x 2 = 4 ticks. The newcomer runs although
    // the list still answers id 1 with the first timer.
    EXPECT_EQ(world.TicksIn(2), 4);  // both tick
    world.Send("PAUSE");             // pauses the listed one only; the other outlives its state
    EXPECT_EQ(world.TicksIn(2), 2);
}

// ShceduleTime on a "Bomb" whose machine waits for "End", started as data would start it.
struct FuseWorld {
    LevelFixture level;
    escape::ShceduleTime* fuse = nullptr;

    // A null delay means that the key is left out of the data, so the component keeps its own
    // default. The first test relies on this to see 20 seconds.
    explicit FuseWorld(bool withMachine = true, const Json& delay = nullptr) {
        Json fuseJson = {{"class", "ShceduleTime"}};
        if (!delay.is_null()) fuseJson["delay"] = delay;
        // Without a machine the object carries the fuse alone, so the firing finds no one to send
        // "End" to.
        Json bomb = withMachine ? ObjectJson("Bomb", {StateJson("Ticking", {}, {{"End", "Exploded"}}), StateJson("Exploded")},
                                             0, 0, {fuseJson})
                                : Json{{"name", "Bomb"}, {"components", Json::array({fuseJson})}};
        level.Boot({bomb});
        fuse = level.Find("Bomb")->GetComponent<escape::ShceduleTime>();
    }
    // Calls the method by its registered name, as data would, and fails the test if the registry
    // cannot find or run it.
    void Call(const char* method) { EXPECT_TRUE(escape::ClassRegistry::Global().Invoke(*fuse, method)); }
};

TEST(ShceduleTime, SendsEndOnceTwentySecondsAfterTheStart) {
    FuseWorld world;
    EXPECT_FLOAT_EQ(world.fuse->delay, 20.0f);
    world.Call("StartShcedule");
    // Stops one frame short of the 20 seconds, so the next half second is the one that must set it
    // off.
    world.level.Advance(19.5, 0.5);
    EXPECT_EQ(world.level.StateOf("Bomb"), "Ticking");
    world.level.Advance(0.5, 0.5);
    EXPECT_EQ(world.level.StateOf("Bomb"), "Exploded");
    // Put back by hand so that a second "End" would be visible. The 30 seconds that follow are
    // longer than the first delay, so a repeating timer would have fired again.
    world.level.Machine("Bomb")->SetState("Ticking");
    world.level.Advance(30, 0.5);
    EXPECT_EQ(world.level.StateOf("Bomb"), "Ticking");  // once only
    // The firing keeps the scheduler's time argument as the delay, so a restart fires at the next step.
    EXPECT_FLOAT_EQ(world.fuse->delay, 0.0f);
    world.Call("StartShcedule");
    world.level.Step(0.5);
    EXPECT_EQ(world.level.StateOf("Bomb"), "Exploded");
}

TEST(ShceduleTime, PausedTimeDoesNotCount) {
    FuseWorld world(true, 4);
    world.Call("StartShcedule");
    world.level.Advance(2, 0.5);
    world.Call("PauseShcedule");
    world.level.Advance(10, 0.5);
    EXPECT_EQ(world.level.StateOf("Bomb"), "Ticking");
    world.Call("ResumeShcedule");
    world.level.Advance(1.5, 0.5);
    EXPECT_EQ(world.level.StateOf("Bomb"), "Ticking");
    world.level.Advance(0.5, 0.5);
    EXPECT_EQ(world.level.StateOf("Bomb"), "Exploded");
}

// The two blocks keep the worlds apart: the first is torn down before the second is built, as both
// use the one scheduler behind RZSchedule::SP().
TEST(ShceduleTime, WithoutAMachineOrDestroyedEarlyItFiresWithoutEffect) {
    {
        FuseWorld world(/*withMachine=*/false, 1);
        world.Call("StartShcedule");
        world.level.Advance(2, 0.5);
        EXPECT_FALSE(escape::RZSchedule::SP().HasTarget(world.fuse));  // fired once and gone
    }
    {
        FuseWorld world(true, 1);
        world.Call("StartShcedule");
        // The fuse is destroyed with its object, so its address is kept beforehand and serves as a
        // key only.
        const void* owner = world.fuse;
        world.level.Run().Objects().Destroy(world.level.Find("Bomb"));
        world.level.Advance(2, 0.5);
        EXPECT_FALSE(escape::RZSchedule::SP().HasTarget(owner));
    }
}

}  // namespace
}  // namespace leveltest
