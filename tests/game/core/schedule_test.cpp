/*
 * Drives RZSchedule frame by frame and checks which callbacks run, in what order and with what
 * time. A handler and its target together identify a schedule, so the tests reach one again by
 * binding the same method to the same object. Update runs schedules in ascending priority, and
 * those marked as removed are gone by the time it returns; callbacks may add, remove, pause or
 * restart schedules meanwhile. Later groups cover long lists, nested updates, a NaN step and
 * targets destroyed while still scheduled. Handlers refer to objects by address, so owners stay in
 * place once scheduled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/core/rz_schedule.h"

using namespace escape;

namespace {

// An owner whose callbacks record what ran, with an optional extra action.
struct Owner {
    std::string name;
    std::vector<std::string>* log = nullptr;
    // The time passed to each Tick call; its size also serves as the number of calls.
    std::vector<float> received;
    // Runs after the call has been recorded, so a callback that removes its own schedule still
    // shows up in the log.
    std::function<void()> extra;

    void Tick(float dlt) {
        received.push_back(dlt);
        if (log) log->push_back(name);
        if (extra) extra();
    }
    // A second method on the same object, marked with an apostrophe in the log, for telling
    // handlers apart by method.
    void Other(float) {
        if (log) log->push_back(name + "'");
    }
    // Binds the current address of this object. Call it on the owner's final location, not on a
    // temporary that is copied afterwards.
    RZLoopHandler TickHandler() { return RZLoopHandler::Bind<&Owner::Tick>(this); }
};

struct ScheduleFixture : ::testing::Test {
    // Declared before the schedule because members are initialised in this order and SP() needs
    // the run to exist.
    escape::RunContext context;
    RZSchedule& schedule = RZSchedule::SP();
    std::vector<std::string> log;

    Owner MakeOwner(const std::string& name) {
        Owner o;
        o.name = name;
        o.log = &log;
        return o;
    }
    // Returns the names from this one frame; clearing first keeps earlier frames out of the
    // comparison.
    std::vector<std::string> Frame(float dt = 0.5f) {
        log.clear();
        schedule.Update(dt);
        return log;
    }
    using Names = std::vector<std::string>;
};

// No priorities are given here, so the order comes from the defaults of the three kinds: entries,
// then timers, then renders.
TEST_F(ScheduleFixture, RunsInAscendingPriorityEveryFrame) {
    Owner timer = MakeOwner("timer"), entry = MakeOwner("entry"), render = MakeOwner("render");
    // Added in an order unlike the priorities.
    schedule.AddScheduleRender(render.TickHandler(), &render, false);
    schedule.AddScheduleTimer(timer.TickHandler(), &timer, 0.0f, false);
    schedule.AddScheduleEntry(entry.TickHandler(), &entry, false);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Frame(), Names({"entry", "timer", "render"}));
    EXPECT_EQ(entry.received.front(), 0.5f);   // entries and renders get the frame time
    EXPECT_EQ(render.received.front(), 0.5f);
    EXPECT_EQ(timer.received.front(), 0.0f);   // timers are always called with 0
}

TEST_F(ScheduleFixture, EqualPrioritiesRunInTheOrderAdded) {
    Owner a = MakeOwner("a"), b = MakeOwner("b"), c = MakeOwner("c"), early = MakeOwner("early");
    schedule.AddScheduleEntry(a.TickHandler(), &a, 500, false);
    schedule.AddScheduleEntry(b.TickHandler(), &b, 500, false);
    schedule.AddScheduleEntry(c.TickHandler(), &c, 500, false);
    EXPECT_EQ(Frame(), Names({"a", "b", "c"}));
    // Added last but with priority 10, it moves ahead of the three at 500, whose order among
    // themselves must not change.
    schedule.AddScheduleEntry(early.TickHandler(), &early, 10, false);
    EXPECT_EQ(Frame(), Names({"early", "a", "b", "c"}));
}

TEST_F(ScheduleFixture, SelfRemovalTakesEffectAtOnceAndLeavesBothLists) {
    Owner a = MakeOwner("a"), b = MakeOwner("b");
    schedule.AddScheduleEntry(a.TickHandler(), &a, 1, false);
    schedule.AddScheduleEntry(b.TickHandler(), &b, 2, false);
    a.extra = [&] { schedule.RemoveSchedule(a.TickHandler(), &a); };
    EXPECT_EQ(Frame(), Names({"a", "b"}));
    // Removal from a callback marks the schedule first; by the end of the same Update it has left
    // both the count and the target lookup.
    EXPECT_EQ(schedule.Count(), 1u);
    EXPECT_FALSE(schedule.HasTarget(&a));
    EXPECT_EQ(Frame(), Names({"b"}));
}

TEST_F(ScheduleFixture, RemovingALaterScheduleFromACallbackSkipsIt) {
    Owner a = MakeOwner("a"), b = MakeOwner("b");
    schedule.AddScheduleEntry(a.TickHandler(), &a, 1, false);
    schedule.AddScheduleEntry(b.TickHandler(), &b, 2, false);
    // Removing b while a runs must reach the pass already under way, since b's turn comes later in
    // the same frame.
    a.extra = [&] { schedule.RemoveSchedule(b.TickHandler(), &b); };
    EXPECT_EQ(Frame(), Names({"a"}));
    EXPECT_FALSE(schedule.HasTarget(&b));
}

TEST_F(ScheduleFixture, RemoveAndReAddInOneFrameKeepsOneLiveSchedule) {
    Owner a = MakeOwner("a");
    schedule.AddScheduleEntry(a.TickHandler(), &a, false);
    // The removal marks the schedule and the add must undo that mark. If the mark survived, the
    // end of the frame would drop the schedule; if a second one were made, Count would be 2.
    a.extra = [&] {
        schedule.RemoveSchedule(a.TickHandler(), &a);
        schedule.AddScheduleEntry(a.TickHandler(), &a, false);
    };
    EXPECT_EQ(Frame(), Names({"a"}));
    EXPECT_EQ(schedule.Count(), 1u);
    const RZBasicSchedule* s = schedule.Find(a.TickHandler(), &a);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isDirty);
    EXPECT_EQ(Frame(), Names({"a"}));
}

TEST_F(ScheduleFixture, ScheduleAddedDuringTheRunStartsNextFrame) {
    Owner a = MakeOwner("a"), late = MakeOwner("late");
    schedule.AddScheduleEntry(a.TickHandler(), &a, 500, false);
    // Priority 1 would come before a, yet the new schedule sits out the frame in which it was
    // added. In the next frame it runs first, and the repeated add finds it already there.
    a.extra = [&] { schedule.AddScheduleEntry(late.TickHandler(), &late, 1, false); };
    EXPECT_EQ(Frame(), Names({"a"}));
    EXPECT_EQ(Frame(), Names({"late", "a"}));
}

// Frames of a fixed length; for each frame, whether the timer fired, and
// whether it is still registered after the frame.
struct TimerCase {
    const char* name;
    // Both in the same unit as the frame time. A delay above 0 replaces the first interval.
    float interval, delay;
    // Zero or less means forever; a positive count includes the firing that ends the delay.
    int repeat;
    float frame;
    std::vector<int> firings;   // 1 = fired in that frame
    int framesUntilRemoved;     // -1: never removed within the frames
};

TEST_F(ScheduleFixture, TimerTimelines) {
    // First case traced: frames of 0.5 reach the delay of 2 in frame 4, which fires but keeps 1.5
    // as elapsed time. Frame 5 makes that 2.0, past the interval of 1, so it fires again and drops
    // to 0. Frames 6 and 7 give 0.5 and 1.0, the third firing, after which the timer is removed.
    // In the surplus case, 0.75 + 0.75 fires at 1.5 and restarts from 0; keeping the extra 0.5
    // would fire in frame 3 instead of frame 4.
    const TimerCase cases[] = {
        {"interval 1, delay 2, repeat 3", 1, 2, 3, 0.5f, {0, 0, 0, 1, 1, 0, 1, 0}, 7},
        {"repeat 1 with a delay fires once when the delay runs out", 1, 1, 1, 0.5f, {0, 1, 0, 0, 0}, 2},
        {"forever without delay", 1, 0, 0, 0.5f, {0, 1, 0, 1, 0, 1}, -1},
        {"negative repeat is forever", 1, 0, -5, 0.5f, {0, 1, 0, 1}, -1},
        {"forever with a delay: the delay keeps the time before its frame", 1, 1.5f, 0, 0.5f, {0, 0, 1, 1, 0, 1, 0}, -1},
        {"interval 0 fires every frame", 0, 0, 3, 0.25f, {1, 1, 1, 0}, 3},
        {"surplus time is dropped at each firing", 1, 0, 0, 0.75f, {0, 1, 0, 1}, -1},
        {"counted without delay", 0.5f, 0, 2, 0.5f, {1, 1, 0}, 2},
    };
    for (const TimerCase& c : cases) {
        // A separate schedule for each case, so no timer from an earlier case is left to run.
        RZSchedule own;
        Owner t = MakeOwner("t");
        own.AddScheduleTimer(t.TickHandler(), &t, c.interval, c.delay, c.repeat, 1000, false);
        std::vector<int> fired;
        int removedAt = -1;
        for (size_t f = 0; f < c.firings.size(); ++f) {
            size_t before = t.received.size();
            own.Update(c.frame);
            fired.push_back(t.received.size() > before ? 1 : 0);
            // Keeps the first frame after which the target is gone, counted from 1: index 6 is
            // stored as 7.
            if (removedAt < 0 && !own.HasTarget(&t)) removedAt = static_cast<int>(f) + 1;
        }
        EXPECT_EQ(fired, c.firings) << c.name;
        EXPECT_EQ(removedAt, c.framesUntilRemoved) << c.name;
    }
}

TEST_F(ScheduleFixture, DelayFiringKeepsTheElapsedTimeBeforeTheFrame) {
    Owner t = MakeOwner("t");
    schedule.AddScheduleTimer(t.TickHandler(), &t, 1, 2, 3, 1000, false);
    // The fourth step brings the total to the delay of 2, so the timer has fired exactly once, by
    // its delay.
    for (int i = 0; i < 4; ++i) schedule.Update(0.5f);
    auto* timer = static_cast<const RZScheduleTimer*>(schedule.Find(t.TickHandler(), &t));
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 1.5f);
    EXPECT_EQ(timer->TimerExecuted(), 1);
}

TEST_F(ScheduleFixture, ReAddingATimerRestartsItAndResortsOnANewPriority) {
    Owner t = MakeOwner("t"), e = MakeOwner("e");
    schedule.AddScheduleEntry(e.TickHandler(), &e, 500, false);
    schedule.AddScheduleTimer(t.TickHandler(), &t, 0, 0, 0, 1000, false);
    EXPECT_EQ(Frame(), Names({"e", "t"}));
    // Same handler and target, so the existing timer takes the new settings instead of becoming a
    // third schedule. Its clock and firing count start over.
    schedule.AddScheduleTimer(t.TickHandler(), &t, 1, 0, 2, 100, false);
    EXPECT_EQ(schedule.Count(), 2u);
    auto* timer = static_cast<const RZScheduleTimer*>(schedule.Find(t.TickHandler(), &t));
    EXPECT_EQ(timer->TimerExecuted(), 0);
    EXPECT_FLOAT_EQ(timer->Elapsed(), 0);
    // The restarted clock stands at 0.5, below the new interval of 1; the following frame reaches
    // it.
    EXPECT_EQ(Frame(0.5f), Names({"e"}));
    EXPECT_EQ(Frame(0.5f), Names({"t", "e"}));  // now priority 100, before the entry
}

TEST_F(ScheduleFixture, AddingAnEntryOverATimerOnlyChangesItsPausedFlag) {
    Owner t = MakeOwner("t");
    schedule.AddScheduleTimer(t.TickHandler(), &t, 0, 0, 0, 1000, false);
    // The pair is already registered as a timer, so priority 1 is ignored and only the paused
    // argument takes effect.
    schedule.AddScheduleEntry(t.TickHandler(), &t, 1, true);
    const RZBasicSchedule* s = schedule.Find(t.TickHandler(), &t);
    EXPECT_EQ(s->type(), RZScheduleType::TIMER);
    EXPECT_EQ(s->priority(), 1000);
    EXPECT_TRUE(s->pasued());
    EXPECT_EQ(schedule.Count(), 1u);
}

TEST_F(ScheduleFixture, TimerOverAnEntryKeepsTheEntry) {
    Owner e = MakeOwner("e");
    schedule.AddScheduleEntry(e.TickHandler(), &e, 500, false);
    // The reverse case: the timer settings are not applied. With its interval of 5 a timer would
    // stay silent in the frame below, but the entry runs.
    schedule.AddScheduleTimer(e.TickHandler(), &e, 5, 0, 1, 1000, false);
    const RZBasicSchedule* s = schedule.Find(e.TickHandler(), &e);
    EXPECT_EQ(s->type(), RZScheduleType::SCHEDULE);
    EXPECT_EQ(Frame(), Names({"e"}));
}

TEST_F(ScheduleFixture, PauseSkipsEntriesAndFreezesTimers) {
    Owner e = MakeOwner("e"), t = MakeOwner("t");
    schedule.AddScheduleEntry(e.TickHandler(), &e, false);
    schedule.AddScheduleTimer(t.TickHandler(), &t, 1.0f, false);
    schedule.Update(0.75f);  // timer at 0.75
    schedule.PauseShcedule(e.TickHandler(), &e);
    schedule.PauseShcedule(t.TickHandler(), &t);
    // Ten times the usual step, and still nothing runs or gathers time while paused.
    EXPECT_EQ(Frame(5.0f), Names({}));
    schedule.ResumeShcedule(e.TickHandler(), &e);
    schedule.ResumeShcedule(t.TickHandler(), &t);
    // 0.75 + 0.25 reaches the interval: the stored time was kept.
    EXPECT_EQ(Frame(0.25f), Names({"e", "t"}));
}

TEST_F(ScheduleFixture, PauseOfAMarkedScheduleOrAStrangerDoesNothing) {
    Owner e = MakeOwner("e"), stranger = MakeOwner("s");
    schedule.AddScheduleEntry(e.TickHandler(), &e, false);
    // Outside an Update the removal only marks the schedule, so Find still returns it below, and
    // the pause must leave its flag alone. The next frame drops it.
    schedule.RemoveSchedule(e.TickHandler(), &e);
    schedule.PauseShcedule(e.TickHandler(), &e);
    EXPECT_FALSE(schedule.Find(e.TickHandler(), &e)->pasued());
    // None of these calls knows the target; each must return without registering it.
    schedule.PauseShcedule(stranger.TickHandler(), &stranger);
    schedule.RemoveSchedule(stranger.TickHandler(), &stranger);
    schedule.RemoveAllSchedule(&stranger);
    EXPECT_EQ(Frame(), Names({}));
    EXPECT_EQ(schedule.Count(), 0u);
}

TEST_F(ScheduleFixture, RemoveAllScheduleDeletesTheTargetKey) {
    Owner a = MakeOwner("a"), b = MakeOwner("b");
    schedule.AddScheduleEntry(a.TickHandler(), &a, false);
    schedule.AddScheduleEntry(RZLoopHandler::Bind<&Owner::Other>(&a), &a, false);
    // Separates the target from the object inside the handler: removing everything for a must not
    // touch this one, since its target is b.
    schedule.AddScheduleRender(a.TickHandler(), &b, false);  // a's method, owned by b
    schedule.RemoveAllSchedule(&a);
    EXPECT_EQ(Frame(), Names({"a"}));  // only b's render schedule runs
    EXPECT_FALSE(schedule.HasTarget(&a));
    EXPECT_TRUE(schedule.HasTarget(&b));
    EXPECT_EQ(schedule.Count(), 1u);
}

TEST_F(ScheduleFixture, HandlersAreTheSameOnlyForTheSameMethodAndObject) {
    Owner a = MakeOwner("a"), b = MakeOwner("b");
    EXPECT_EQ(RZLoopHandler::Bind<&Owner::Tick>(&a), RZLoopHandler::Bind<&Owner::Tick>(&a));
    EXPECT_FALSE(RZLoopHandler::Bind<&Owner::Tick>(&a) == RZLoopHandler::Bind<&Owner::Other>(&a));
    EXPECT_FALSE(RZLoopHandler::Bind<&Owner::Tick>(&a) == RZLoopHandler::Bind<&Owner::Tick>(&b));
    // One target with two methods makes two schedules; if the method were left out of the
    // comparison, the second add would be taken for a repeat.
    schedule.AddScheduleEntry(a.TickHandler(), &a, false);
    schedule.AddScheduleEntry(RZLoopHandler::Bind<&Owner::Other>(&a), &a, false);
    EXPECT_EQ(schedule.Count(), 2u);
}

// The counter belongs to the run, so the number does not depend on which tests ran earlier in the
// program.
TEST_F(ScheduleFixture, SerialNumbersStartAtOneInEachRun) {
    Owner a = MakeOwner("a");
    schedule.AddScheduleEntry(a.TickHandler(), &a, false);
    EXPECT_EQ(schedule.Find(a.TickHandler(), &a)->ID(), 1);
    EXPECT_EQ(RZBasicSchedule::Schedule_ID(), 1);
}

}  // namespace

namespace {

// A schedule's owner that logs its id when called.
struct IdLogger {
    int id = 0;
    // Tick uses this without a null check, so it must be set before the first Update.
    std::vector<int>* log = nullptr;
    void Tick(float) { log->push_back(id); }
};

// Many schedules added in shuffled priorities across frames, some removed:
// the run order is always ascending priority, ties in the order of adding.
TEST(ScheduleOrder, StaysSortedThroughAddsRemovalsAndPriorityChanges) {
    escape::RunContext context;
    RZSchedule schedule;
    std::vector<int> log;
    // Sized once and never grown, because element addresses serve as both handler objects and
    // targets.
    std::vector<IdLogger> items(60);
    std::vector<int> priorityOf(60);
    for (int i = 0; i < 60; ++i) {
        items[static_cast<size_t>(i)] = IdLogger{i, &log};
        // Spreads neighbours apart and repeats every 7 items: 0, 2, 4, 6, 1, 3, 5, then 0 again.
        // Items 0, 7 and 14 therefore share priority 0 and exercise the tie rule.
        priorityOf[static_cast<size_t>(i)] = (i * 37) % 7;
    }
    std::vector<int> addedAt(60, -1);  // when each item's current schedule was made
    int adds = 0;
    // Records the order of adding together with the add itself, so a returning item counts as
    // newer than those that stayed.
    auto add = [&](int i) {
        addedAt[static_cast<size_t>(i)] = adds++;
        IdLogger* it = &items[static_cast<size_t>(i)];
        // With interval 0 and no delay or count, this timer fires every frame, even on a step of
        // 0, so it appears in the log like an entry.
        if (i == 1) {  // one forever timer among the entries
            schedule.AddScheduleTimer(RZLoopHandler::Bind<&IdLogger::Tick>(it), it, 0, 0, 0, priorityOf[1], false);
        } else {
            schedule.AddScheduleEntry(RZLoopHandler::Bind<&IdLogger::Tick>(it), it, priorityOf[static_cast<size_t>(i)], false);
        }
    };
    // Comparing neighbours is enough: if each one correctly precedes the next, the whole log is in
    // order.
    auto expectOrdered = [&](const char* when) {
        for (size_t k = 1; k < log.size(); ++k) {
            int a = log[k - 1], b = log[k];
            int pa = priorityOf[static_cast<size_t>(a)], pb = priorityOf[static_cast<size_t>(b)];
            bool earlier = addedAt[static_cast<size_t>(a)] < addedAt[static_cast<size_t>(b)];
            EXPECT_TRUE(pa < pb || (pa == pb && earlier)) << when << ": " << a << " ran before " << b;
        }
    };
    for (int i = 0; i < 30; ++i) add(i);
    schedule.Update(0);
    EXPECT_EQ(log.size(), 30u);
    expectOrdered("first batch");
    for (int i = 30; i < 60; ++i) add(i);
    // Removes the 20 multiples of 3 from the 60, which leaves 40. Half of them ran in an earlier
    // frame and half were added just now.
    for (int i = 0; i < 60; i += 3) {
        IdLogger* it = &items[static_cast<size_t>(i)];
        schedule.RemoveSchedule(RZLoopHandler::Bind<&IdLogger::Tick>(it), it);
    }
    log.clear();
    schedule.Update(0);
    EXPECT_EQ(log.size(), 40u);
    expectOrdered("after adds and removals");
    // A timer re-added with a new priority moves; so does a priority set directly, at the next sort.
    IdLogger* moved = &items[1];
    schedule.AddScheduleTimer(RZLoopHandler::Bind<&IdLogger::Tick>(moved), moved, 0, 0, 0, -5, false);
    priorityOf[1] = -5;
    IdLogger* direct = &items[2];
    // Find returns a pointer to const, hence the cast. Setting the priority does not move the
    // schedule by itself; it waits for a later sort.
    const_cast<RZBasicSchedule*>(schedule.Find(RZLoopHandler::Bind<&IdLogger::Tick>(direct), direct))->set_priority(100);
    priorityOf[2] = 100;
    // Item 3 was removed above, so this is a new schedule with a later place in line: it follows
    // the others at priority 6 and brings the count from 40 to 41.
    add(3);  // comes back with its old priority; triggers the sort
    log.clear();
    schedule.Update(0);
    EXPECT_EQ(log.size(), 41u);
    expectOrdered("after priority changes");
}

TEST(ScheduleOrder, CallableObjectsCanBeScheduled) {
    escape::RunContext context;
    int calls = 0;
    auto tick = [&calls](float) { ++calls; };
    // The lambda's address is its identity, so a handler made again from the same address matches
    // and can be used for removal. The lambda must outlive its schedule.
    auto handler = RZLoopHandler::FromCallable(&tick);
    EXPECT_EQ(handler, RZLoopHandler::FromCallable(&tick));
    RZSchedule::SP().AddScheduleEntry(handler, &tick, false);
    RZSchedule::SP().Update(0.1f);
    RZSchedule::SP().RemoveSchedule(RZLoopHandler::FromCallable(&tick), &tick);
    RZSchedule::SP().Update(0.1f);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

TEST(ScheduleOrder, UpdateFromInsideACallbackIsRefused) {
    escape::RunContext context;
    RZSchedule schedule;
    struct Nester {
        RZSchedule* schedule;
        int calls = 0;
        void Tick(float) {
            ++calls;
            // Removing itself first gives a nested run something to free while this very callback
            // is still on the stack.
            schedule->RemoveSchedule(RZLoopHandler::Bind<&Nester::Tick>(this), this);
            schedule->Update(0.1f);  // would run and free schedules under the outer run
        }
    } nester{&schedule};
    schedule.AddScheduleEntry(RZLoopHandler::Bind<&Nester::Tick>(&nester), &nester, false);
    LogCapture capture;
    schedule.Update(0.1f);
    EXPECT_EQ(nester.calls, 1);
    EXPECT_TRUE(capture.Contains("inside a schedule's callback"));
    // The refused inner call leaves the cleanup to the outer Update, which drops the marked
    // schedule after the callback has returned.
    EXPECT_EQ(schedule.Count(), 0u);
}

}  // namespace

namespace {

// A callback reaching into schedules of its own priority that have not run
// yet this frame finds them as they were before the frame, and whatever it
// changes there takes effect within the frame, whether they sit next to it in
// the running order or far behind it.
TEST(ScheduleOrder, ACallbackSeesLaterSchedulesAsNotRunYet) {
    // Sets how many silent entries stand between the first item and the timers. The outcome must
    // be the same at each distance, and each round starts with a new run and schedule.
    for (int fillers : {0, 20, 70, 130}) {
        escape::RunContext context;
        RZSchedule schedule;
        struct Item {
            int id = 0;
            std::vector<int>* log = nullptr;
            std::function<void()> extra;
            void Tick(float) {
                if (log) log->push_back(id);
                if (extra) extra();
            }
            RZLoopHandler Handler() { return RZLoopHandler::Bind<&Item::Tick>(this); }
        };
        std::vector<int> log;
        Item first{-1, &log}, last{-2, &log};
        // Their log stays null, so they take up places in the running order without appearing in
        // the result.
        std::vector<Item> filler(static_cast<size_t>(fillers));
        std::vector<Item> timers(10);
        schedule.AddScheduleEntry(first.Handler(), &first, 500, false);
        for (Item& f : filler) schedule.AddScheduleEntry(f.Handler(), &f, 500, false);
        for (int i = 0; i < 10; ++i) {
            Item& t = timers[static_cast<size_t>(i)];
            t = Item{i, &log};
            schedule.AddScheduleTimer(t.Handler(), &t, 1.0f, 0, 0, 500, i == 4);  // the fifth starts paused
        }
        schedule.AddScheduleEntry(last.Handler(), &last, 500, false);
        // Looks the timer up on each call, to read its state at that moment. The target must still
        // be registered as a timer, since the result of Find is used unchecked.
        auto elapsed = [&](int i) {
            Item& t = timers[static_cast<size_t>(i)];
            return static_cast<const RZScheduleTimer*>(schedule.Find(t.Handler(), &t))->Elapsed();
        };
        // Three steps of 0.25 leave the running timers one step short of firing; the paused fifth
        // stays at 0.
        for (int frame = 0; frame < 3; ++frame) schedule.Update(0.25f);  // the running timers at 0.75
        float firstSaw = -1, lastSawFired = -1, lastSawPaused = -1;
        // Set after the warm-up frames, so it acts in the fourth frame alone. It runs before the
        // timers have had their turn, hence the 0.75 it must read for timer 0.
        first.extra = [&] {
            firstSaw = elapsed(0);
            schedule.PauseShcedule(timers[1].Handler(), &timers[1]);
            schedule.RemoveSchedule(timers[2].Handler(), &timers[2]);
            schedule.AddScheduleTimer(timers[3].Handler(), &timers[3], 1.0f, 0, 0, 500, false);  // restarted
            schedule.ResumeShcedule(timers[4].Handler(), &timers[4]);
        };
        // Runs after the timers: timer 5 has fired and is back at 0, while timer 1 was paused in
        // time and still holds 0.75.
        last.extra = [&] {
            lastSawFired = elapsed(5);
            lastSawPaused = elapsed(1);
        };
        log.clear();
        schedule.Update(0.25f);
        // Timers 0 and 5 to 9 reach 1.0 and fire. Timer 1 is paused, 2 is removed, and 3 and 4
        // start this frame from 0, so they get only to 0.25.
        EXPECT_EQ(log, std::vector<int>({-1, 0, 5, 6, 7, 8, 9, -2})) << fillers << " fillers";
        EXPECT_FLOAT_EQ(firstSaw, 0.75f) << fillers << " fillers";
        EXPECT_FLOAT_EQ(lastSawFired, 0.0f) << fillers << " fillers";
        EXPECT_FLOAT_EQ(lastSawPaused, 0.75f) << fillers << " fillers";
        EXPECT_FLOAT_EQ(elapsed(1), 0.75f) << fillers << " fillers";  // paused before its turn
        EXPECT_FLOAT_EQ(elapsed(3), 0.25f) << fillers << " fillers";  // restarted, then ran
        EXPECT_FLOAT_EQ(elapsed(4), 0.25f) << fillers << " fillers";  // resumed before its turn
        EXPECT_FALSE(schedule.HasTarget(&timers[2])) << fillers << " fillers";
    }
}

// Entries, forever timers and timers on their own clock (counted, delayed)
// interleaved in one priority, more of them than the run takes in one go.
TEST(ScheduleOrder, KindsInterleavedInOnePriorityRunInTheOrderAdded) {
    escape::RunContext context;
    RZSchedule schedule;
    std::vector<int> log;
    std::vector<IdLogger> items(300);
    std::vector<int> expected;
    // A fixed seed gives the same mixture of kinds in every run of the test, so a failure can be
    // repeated.
    std::uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        IdLogger* it = &items[static_cast<size_t>(i)];
        *it = IdLogger{i, &log};
        auto handler = RZLoopHandler::Bind<&IdLogger::Tick>(it);
        seed = seed * 1103515245u + 12345u;
        // The choice uses the upper bits because the lowest bits of such a generator repeat after
        // very short cycles.
        switch ((seed >> 16) % 4) {
            case 0: schedule.AddScheduleEntry(handler, it, 3, false); break;
            case 1: schedule.AddScheduleTimer(handler, it, 0, 0, 0, 3, false); break;        // every frame
            case 2: schedule.AddScheduleTimer(handler, it, 0, 0, 1000, 3, false); break;     // counted
            case 3: schedule.AddScheduleTimer(handler, it, 0, 0.1f, 0, 3, false); break;     // a delay first
        }
        // Each kind fires in each of the three frames: the 0.1 delay ends within the first step of
        // 0.25, and a count of 1000 is never used up. The expected order is therefore simply the
        // order of adding.
        expected.push_back(i);
    }
    for (int frame = 0; frame < 3; ++frame) {
        log.clear();
        schedule.Update(0.25f);
        EXPECT_EQ(log, expected) << "frame " << frame;
    }
}

TEST(ScheduleOrder, ATimerRestartedWithADelayFromItsOwnCallback) {
    escape::RunContext context;
    RZSchedule schedule;
    struct Restarter {
        RZSchedule* schedule;
        int calls = 0;
        void Tick(float) {
            // Only the first call restarts the timer; doing so on each call would begin a new
            // delay every time.
            if (++calls == 1)
                schedule->AddScheduleTimer(RZLoopHandler::Bind<&Restarter::Tick>(this), this, 0, 1, 0, 1000, false);
        }
    } t{&schedule};
    schedule.AddScheduleTimer(RZLoopHandler::Bind<&Restarter::Tick>(&t), &t, 0, 0, 0, 1000, false);
    std::vector<int> fired;
    for (int frame = 0; frame < 5; ++frame) {
        int before = t.calls;
        schedule.Update(0.5f);
        fired.push_back(t.calls - before);
    }
    // Frame 1 fires and restarts with a delay of 1. The restart gets none of that frame's time, so
    // frame 2 stands at 0.5 and frame 3 reaches 1.0 and fires. After that, interval 0 fires every
    // frame.
    EXPECT_EQ(fired, std::vector<int>({1, 0, 1, 1, 1}));
    auto* timer = static_cast<const RZScheduleTimer*>(schedule.Find(RZLoopHandler::Bind<&Restarter::Tick>(&t), &t));
    EXPECT_FLOAT_EQ(timer->Elapsed(), 0);
    // Still 1 after three firings since the restart, so this number is not a count of calls for a
    // timer that runs forever.
    EXPECT_EQ(timer->TimerExecuted(), 1);
}

TEST(ScheduleOrder, ANaNStepReachesEntriesAndFiresNoTimer) {
    escape::RunContext context;
    RZSchedule schedule;
    std::vector<float> entry;
    int timerCalls = 0;
    auto tick = [&entry](float dt) { entry.push_back(dt); };
    auto fire = [&timerCalls](float) { ++timerCalls; };
    schedule.AddScheduleEntry(RZLoopHandler::FromCallable(&tick), &tick, false);
    schedule.AddScheduleTimer(RZLoopHandler::FromCallable(&fire), &fire, 0, false);
    // Comparisons with NaN are false, so the timer's elapsed time never counts as having reached
    // even an interval of 0. The entry has no such condition and receives the value as it is.
    schedule.Update(std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_TRUE(std::isnan(entry[0]));
    EXPECT_EQ(timerCalls, 0);
}

}  // namespace

namespace {

// A component that schedules itself and records its calls by name.
struct Ticker : escape::Component {
    std::vector<std::string>* log = nullptr;
    // When false, the component leaves its schedules behind on destruction, which is the case the
    // schedule has to detect by itself.
    bool removeOnDestroy = false;
    void Tick(float) {
        // Reads through the component and its owner, so a call after destruction would touch freed
        // memory.
        if (log) log->push_back(Owner()->Name());
    }
    void Tock(float) {
        if (log) log->push_back(Owner()->Name() + "'");
    }
    RZLoopHandler Handler() { return RZLoopHandler::Bind<&Ticker::Tick>(this); }
    void OnDestroy() override {
        if (removeOnDestroy) RZSchedule::SP().RemoveAllSchedule(this);
    }
};

struct WatchedTargets : ScheduleFixture {
    // The component is its own target, which lets the schedule notice when it is destroyed.
    Ticker* Add(const char* name, bool removeOnDestroy = false) {
        auto* t = context.CreateObject(name)->AddComponent<Ticker>();
        t->log = &log;
        t->removeOnDestroy = removeOnDestroy;
        schedule.AddScheduleEntry(t->Handler(), t, false);
        return t;
    }
    void DestroyAndComplete(escape::Object* target) {
        context.Objects().Destroy(target);
        // Destroy alone does not finish the job; without this step the component would still be
        // alive in the next Frame.
        context.Step();  // destruction completes at the end of the frame
    }
};

TEST_F(WatchedTargets, AComponentGoneWithoutRemovingItsSchedulesIsNeverCalledAndDroppedOnce) {
    Ticker* a = Add("A");
    Ticker* b = Add("B");
    Ticker* c = Add("C");
    // The same target under another method, so B has two schedules; the single warning must report
    // both.
    schedule.AddScheduleTimer(RZLoopHandler::Bind<&Ticker::Tock>(b), b, 0.0f, false);  // a second one of B's
    EXPECT_EQ(Frame(), (Names{"A", "B", "C", "B'"}));
    LogCapture warnings;
    DestroyAndComplete(b->Owner());
    // Between two updates its target died: it is not called (AddressSanitizer would see a call into freed memory).
    EXPECT_EQ(Frame(), (Names{"A", "C"})) << "the live ones keep their order";
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_TRUE(warnings.Contains("Ticker")) << warnings.Lines()[0].text;
    EXPECT_TRUE(warnings.Contains("2 schedule")) << warnings.Lines()[0].text;
    // The component is gone, so from here on b serves only as an address to look up.
    EXPECT_FALSE(schedule.HasTarget(b));
    EXPECT_EQ(schedule.Count(), 2u);
    EXPECT_EQ(Frame(), (Names{"A", "C"}));
    EXPECT_EQ(warnings.Lines().size(), 1u) << "said once";
    (void)a;
    (void)c;
}

TEST_F(WatchedTargets, AComponentThatRemovesItselfIsNotWarnedAbout) {
    Ticker* a = Add("A", /*removeOnDestroy=*/true);
    Add("B");
    LogCapture warnings;
    // Destroys the component alone. Its OnDestroy removes the schedule first, so the next frame
    // finds no dead target to report.
    DestroyAndComplete(a);
    EXPECT_EQ(Frame(), (Names{"B"}));
    EXPECT_TRUE(warnings.Lines().empty());
}

TEST_F(WatchedTargets, ADestroyedObjectTakesItsComponentsSchedulesAlong) {
    Ticker* a = Add("A");
    // Shares A's object but is a target of its own, so destroying the object leaves two dead
    // targets and two warnings.
    auto* second = a->Owner()->AddComponent<Ticker>();
    second->log = &log;
    schedule.AddScheduleTimer(second->Handler(), second, 0.0f, false);
    Add("B");
    LogCapture warnings;
    DestroyAndComplete(a->Owner());
    EXPECT_EQ(Frame(), (Names{"B"}));
    EXPECT_EQ(warnings.Lines().size(), 2u) << "one line for each gone component";
}

}  // namespace
