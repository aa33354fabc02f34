/*
 * Checks the request manager, whose handlers run together in a sweep, and the singleton base that
 * gives each run its own instance. A request only marks a tag as pending; RZSchedule's Update then
 * reaches the sweep, which runs pending tags in ascending order. The fixture binds one recorder to
 * three tags and drives whole frames, so the tests read counts and order from that recorder. The
 * singleton tests open their own RunContext, because instances belong to a run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/core/rz_execute_mgr.h"
#include "game/core/rz_schedule.h"
#include "game/core/rz_singleton.h"

using namespace escape;

namespace {

// Counts the calls of each tag's handler and can act from inside it.
struct Saver {
    std::vector<int> calls = std::vector<int>(3, 0);
    std::vector<int> order;
    // Left empty unless a test needs a handler to make further requests while the sweep is still
    // running.
    std::function<void(int)> during;
    template <int Tag>
    void Run() {
        ++calls[Tag];
        order.push_back(Tag);
        if (during) during(Tag);
    }
};

struct ExecuteFixture : ::testing::Test {
    // Must stay the first member: members are initialised in declaration order, and the SP() call
    // below needs a run to fetch its instance from.
    escape::RunContext context;
    RZExecuteMgr& mgr = RZExecuteMgr::SP();
    Saver saver;

    void SetUp() override {
        mgr.Init(3);
        mgr.RegisterHandler(0, RZExecuteMgr::SExecuteHandler::Bind<&Saver::Run<0>>(&saver));
        mgr.RegisterHandler(1, RZExecuteMgr::SExecuteHandler::Bind<&Saver::Run<1>>(&saver));
        mgr.RegisterHandler(2, RZExecuteMgr::SExecuteHandler::Bind<&Saver::Run<2>>(&saver));
    }
    // Goes through the real schedule rather than calling the manager, so the sweep's place among
    // other schedules is tested too.
    void Sweep() { RZSchedule::SP().Update(1.0f / 60); }
};

TEST_F(ExecuteFixture, TenRequestsInAFrameRunTheHandlerOnce) {
    for (int i = 0; i < 10; ++i) mgr.ExecuteHandler(0);
    Sweep();
    EXPECT_EQ(saver.calls[0], 1);
    // The second sweep has nothing left to run, which shows that the first one used up the
    // request.
    Sweep();
    EXPECT_EQ(saver.calls[0], 1);
    mgr.ExecuteHandler(0);
    Sweep();
    EXPECT_EQ(saver.calls[0], 2);
}

TEST_F(ExecuteFixture, CancelAndImmediate) {
    mgr.ExecuteHandler(0);
    mgr.CancelHandler(0);
    mgr.CancelHandler(0);  // nothing pending any more
    Sweep();
    EXPECT_EQ(saver.calls[0], 0);

    mgr.ExecuteHandler(1);
    // Running a tag at once also clears its pending request; otherwise the sweep below would raise
    // the count to 2.
    mgr.ExecuteImmediateHandler(1);
    EXPECT_EQ(saver.calls[1], 1);
    EXPECT_FALSE(mgr.IsPending(1));
    Sweep();
    EXPECT_EQ(saver.calls[1], 1);
}

TEST_F(ExecuteFixture, RequestsFromInsideTheSweep) {
    // Tag 1's handler asks for its own tag (lost), for tag 2 (same sweep) and
    // for tag 0 (next sweep).
    saver.during = [&](int tag) {
        // The sweep moves upwards through the tags. At tag 1, tag 2 still lies ahead and joins
        // this sweep, while tag 0 has been passed and waits for the next.
        if (tag != 1) return;
        mgr.ExecuteHandler(1);
        mgr.ExecuteHandler(2);
        mgr.ExecuteHandler(0);
    };
    mgr.ExecuteHandler(1);
    Sweep();
    EXPECT_EQ(saver.order, (std::vector<int>{1, 2}));
    saver.during = nullptr;
    Sweep();
    EXPECT_EQ(saver.order, (std::vector<int>{1, 2, 0}));
    Sweep();
    EXPECT_EQ(saver.calls[1], 1);  // the request from inside its own handler was lost
}

TEST_F(ExecuteFixture, TagsRunInAscendingOrder) {
    mgr.ExecuteHandler(2);
    mgr.ExecuteHandler(0);
    mgr.ExecuteHandler(1);
    Sweep();
    EXPECT_EQ(saver.order, (std::vector<int>{0, 1, 2}));
}

TEST_F(ExecuteFixture, RequestsWithoutAHandlerAreDroppedAndBadTagsLogged) {
    mgr.RemoveHandler(2);
    mgr.ExecuteHandler(2);
    EXPECT_FALSE(mgr.IsPending(2));
    // A handler removed while a request is pending does not run.
    mgr.ExecuteHandler(1);
    mgr.RemoveHandler(1);
    LogCapture capture;
    // Init(3) gives the tags 0 to 2, so 3 is the first one past the end and -1 the first one
    // below.
    mgr.ExecuteHandler(3);
    mgr.ExecuteHandler(-1);
    mgr.ExecuteImmediateHandler(2);  // no handler: nothing runs
    Sweep();
    EXPECT_EQ(saver.order, (std::vector<int>{}));
    EXPECT_TRUE(capture.Contains("tag 3"));
    EXPECT_TRUE(capture.Contains("tag -1"));
}

// Frame one: priority 100 requests tag 0, the sweep runs it, then priority 900 requests tag 1 too
// late. Frame two: tag 0 is requested again and joins the waiting tag 1, which adds 0 and 1 to the
// order.
TEST_F(ExecuteFixture, SweepRunsAfterLowerPrioritySchedulesOfTheSameFrame) {
    struct Early {
        RZExecuteMgr* mgr;
        void Tick(float) { mgr->ExecuteHandler(0); }
        void Late(float) { mgr->ExecuteHandler(1); }
    } early{&mgr};
    RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&Early::Tick>(&early), &early, 100, false);
    RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&Early::Late>(&early), &early, 900, false);
    Sweep();
    EXPECT_EQ(saver.order, (std::vector<int>{0}));  // tag 1 was asked for after the sweep
    Sweep();
    EXPECT_EQ(saver.order, (std::vector<int>{0, 0, 1}));
}

// --- RZSingleton ---

struct Counted : RZSingleton<Counted> {
    // Shared by all runs in the program, so each test that checks it sets it to 0 first. It is
    // atomic because constructors may run on several threads.
    static std::atomic<int> constructions;
    Counted() {
        ++constructions;
        // Widen the window in which a second thread could also construct.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int value = 0;
};
std::atomic<int> Counted::constructions{0};

// Its constructor makes a nested SP() call, so creating one singleton must not block the creation
// of another.
struct Reader : RZSingleton<Reader> {
    // A singleton whose constructor reads another one.
    Reader() : counted(&Counted::SP()) {}
    Counted* counted;
};

TEST(Singleton, ConcurrentFirstReadsCreateOneInstance) {
    Counted::constructions = 0;
    escape::RunContext context;
    std::atomic<bool> go{false};
    // Sized before the threads start: each thread writes its own element, and the vector never
    // reallocates under them.
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = &Counted::SP();
        });
    }
    // The threads spin until this is set, so that their first SP() calls fall close together.
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::constructions, 1);
    for (Counted* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Singleton, FreshInEachRunAndConstructorsMayReadOthers) {
    Counted::constructions = 0;
    {
        escape::RunContext context;
        Counted::SP().value = 5;
        EXPECT_EQ(Reader::SP().counted, &Counted::SP());
    }
    escape::RunContext context;
    EXPECT_EQ(Counted::SP().value, 0);
    // One construction for each of the two runs; the value 5 set in the first run did not carry
    // over.
    EXPECT_EQ(Counted::constructions, 2);
}

}  // namespace
