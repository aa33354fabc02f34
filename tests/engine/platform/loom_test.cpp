// The main-thread queue: items queued on other threads run in the next
// frame's update, on the main thread, in queue order; items queued while the
// queue runs wait a frame; delayed items follow the run's scaled clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/loom.h"

namespace escape {
namespace {

TEST(Loom, InitializeMakesOneHiddenPersistentObject) {
    RunContext run;
    EXPECT_FALSE(Loom::initialized());
    Loom::Initialize();
    Loom::Initialize();
    ASSERT_TRUE(Loom::initialized());
    SceneObject* go = run.Find("Loom");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->Hidden());
    EXPECT_EQ(go->GetComponent<Loom>(), Loom::_current());
    EXPECT_EQ(go->GetComponents<Loom>().size(), 1u);
}

TEST(Loom, TwoActionsFromAnotherThreadRunInOrderNextFrameOnTheMainThread) {
    RunContext run;
    Loom::Initialize();
    std::vector<std::string> order;
    std::vector<bool> onMain;
    std::thread producer([&] {
        for (const char* name : {"first", "second"}) {
            Loom::QueueOnMainThread([&, name](const std::any& arg) {
                order.push_back(name);
                onMain.push_back(Loom::IsMainThread() && !arg.has_value());
            });
        }
    });
    producer.join();
    EXPECT_TRUE(order.empty());
    run.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST(Loom, AnActionQueuedWhileTheQueueRunsWaitsForTheNextFrame) {
    RunContext run;
    Loom::Initialize();
    int inner = 0;
    Loom::QueueOnMainThread([&](const std::any&) { Loom::QueueOnMainThread([&](const std::any&) { ++inner; }); });
    run.Step();
    EXPECT_EQ(inner, 0);
    run.Step();
    EXPECT_EQ(inner, 1);
}

TEST(Loom, ItemsQueuedBeforeInitializeRunOnceItExists) {
    RunContext run;
    int ran = 0;
    Loom::QueueOnMainThread([&](const std::any&) { ++ran; });
    run.Step();
    EXPECT_EQ(ran, 0);
    Loom::Initialize();
    run.Step();
    EXPECT_EQ(ran, 1);
}

TEST(Loom, DelayedItemsRunWhenTheRunsClockReachesThem) {
    RunOptions options;
    options.fixedStep = 0.25;
    RunContext run(options);
    Loom::Initialize();
    std::vector<std::string> order;
    // On the main thread the delay counts from now.
    Loom::QueueOnMainThread([&](const std::any&) { order.push_back("late"); }, 1.0f);
    Loom::QueueOnMainThread([&](const std::any&) { order.push_back("soon"); }, 0.5f);
    Loom::QueueOnMainThread([&](const std::any&) { order.push_back("now"); }, 0.0f);
    run.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"now"}));
    run.Step();  // 0.5 s
    EXPECT_EQ(order, (std::vector<std::string>{"now", "soon"}));
    run.Step();
    EXPECT_EQ(order.size(), 2u);
    run.Step();  // 1 s
    EXPECT_EQ(order, (std::vector<std::string>{"now", "soon", "late"}));
    EXPECT_EQ(Loom::Queue()->Pending(), 0u);
}

TEST(Loom, ADelayQueuedOnAnotherThreadCountsFromTheFirstUpdateThatSeesIt) {
    RunOptions options;
    options.fixedStep = 0.25;
    RunContext run(options);
    Loom::Initialize();
    int ran = 0;
    std::thread([&] { Loom::QueueOnMainThread([&](const std::any&) { ++ran; }, 0.5f); }).join();
    run.Step();  // seen at 0.25, due at 0.75
    run.Step();
    EXPECT_EQ(ran, 0);
    run.Step();
    EXPECT_EQ(ran, 1);
}

TEST(Loom, AnItemDueAtAClockTimeRunsInTheFirstUpdateThatReachesIt) {
    RunOptions options;
    options.fixedStep = 0.25;
    RunContext run(options);
    Loom::Initialize();
    std::vector<int> order;
    Loom::Queue()->QueueAt([&](const std::any&) { order.push_back(2); }, 0.5);
    Loom::Queue()->QueueAt([&](const std::any&) { order.push_back(1); }, 0.4);
    run.Step();
    EXPECT_TRUE(order.empty());
    run.Step();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));  // both due: queue order
}

// Run under the thread sanitizer too: eight producers queue while the main
// thread keeps running the queue; every item runs once, each producer's in
// its own order, all on the main thread.
// A worker that is slow to answer: the settle hook waits for it, so its
// answer still runs in the next frame, as it would on a quick machine.
TEST(Loom, TheSettleHookLetsASlowWorkerAnswerInTheNextFrame) {
    RunContext run;
    Loom::Initialize();
    auto queue = Loom::Queue();
    std::atomic<bool> asked{false};
    std::thread worker;
    int owner = 0, stranger = 0;
    queue->SetSettle(&owner, [&] {
        if (asked && worker.joinable()) worker.join();
    });
    bool answered = false;
    worker = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue->Queue([&](const std::any&) { answered = true; });
    });
    asked = true;
    run.Step();
    EXPECT_TRUE(answered);
    // Only the hook's owner takes it away.
    queue->ClearSettle(&stranger);
    bool settled = false;
    queue->SetSettle(&owner, [&] { settled = true; });
    queue->ClearSettle(&stranger);
    run.Step();
    EXPECT_TRUE(settled);
    settled = false;
    queue->ClearSettle(&owner);
    run.Step();
    EXPECT_FALSE(settled);
}

TEST(Loom, EightProducersWhileTheMainThreadRuns) {
    RunContext run;
    Loom::Initialize();
    constexpr int kProducers = 8;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> offMain{0};
    std::atomic<int> started{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            started.fetch_add(1);
            for (int i = 0; i < kEach; ++i) {
                Loom::QueueOnMainThread([&, p, i](const std::any&) {
                    if (!Loom::IsMainThread()) offMain.fetch_add(1);
                    seen[static_cast<size_t>(p)].push_back(i);
                });
            }
        });
    }
    // The main thread runs frames while the producers are still queuing.
    while (started.load() < kProducers) std::this_thread::yield();
    for (int frame = 0; frame < 20; ++frame) run.Step();
    for (auto& t : producers) t.join();
    run.Step();
    EXPECT_EQ(offMain.load(), 0);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[static_cast<size_t>(p)].size(), static_cast<size_t>(kEach)) << "producer " << p;
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[static_cast<size_t>(p)][static_cast<size_t>(i)], i);
    }
    EXPECT_EQ(Loom::Queue()->Pending(), 0u);
}

}  // namespace
}  // namespace escape
