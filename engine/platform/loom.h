#pragma once
// The main-thread queue. Callbacks that arrive on the plug-in's threads are
// queued here and run in the next frame's update of the hidden, persistent
// object "Loom", on the main thread, in the order they were queued. Only the
// lists are shared between threads; the lock is held for appending and for
// moving the items out, never while an action runs.
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/component.h"

namespace escape {

// The run's queue itself; workers may keep it (shared) beyond the component.
class LoomQueue {
public:
    // An action taking one object argument.
    using Action = std::function<void(const std::any&)>;

    void Queue(Action action, std::any arg = {});
    // Runs once `delay` seconds of the run's scaled clock have passed, counted
    // from the first update that sees it (the clock belongs to the main thread).
    void QueueDelayed(Action action, float delay, std::any arg = {});
    // Runs in the first update at which the run's clock has reached `due`.
    void QueueAt(Action action, double due, std::any arg = {});
    // Main thread: runs what was queued before the call, then the delayed
    // items due at `now`. Items queued meanwhile wait for the next call.
    void Run(double now);
    // Items not run yet (queued and delayed).
    size_t Pending() const;
    // Main thread: called at the start of every Run, before the items are
    // taken. A worker's owner makes it wait until the work asked for so far
    // is queued, so what arrives in a frame does not depend on how fast the
    // worker thread was scheduled.
    void SetSettle(const void* owner, std::function<void()> settle) {
        settleOwner_ = owner;
        settle_ = std::move(settle);
    }
    // Drops the hook if `owner` set the one in place.
    void ClearSettle(const void* owner) {
        if (settleOwner_ != owner) return;
        settleOwner_ = nullptr;
        settle_ = nullptr;
    }

private:
    struct Item {
        Action action;
        std::any arg;
    };
    struct Delayed {
        Action action;
        std::any arg;
        float delay = 0;
        double due = 0;
        bool stamped = false;
    };
    mutable std::mutex lock_;
    std::vector<Item> _actions;
    std::vector<Item> _currentActions;  // main thread only
    std::vector<Delayed> _delayed;
    std::vector<Delayed> _currentDelayed;  // main thread only
    std::function<void()> settle_;          // main thread only
    const void* settleOwner_ = nullptr;
};

class Loom : public Component {
public:
    using Action = LoomQueue::Action;

    // Main thread: creates the hidden object "Loom" with the queue's component
    // (kept across scene loads) the first time; later calls do nothing.
    static void Initialize();
    static bool initialized();
    static Loom* _current();
    // Any thread. Items queued before Initialize run once the component exists.
    static void QueueOnMainThread(Action action);
    // After `time` seconds of the run's clock: from now on the main thread,
    // from the first update that sees it on other threads.
    static void QueueOnMainThread(Action action, float time);
    // The run's queue, for a worker to keep.
    static std::shared_ptr<LoomQueue> Queue();
    // True on the thread that ran Initialize.
    static bool IsMainThread();

    void OnUpdate() override;
};

}  // namespace escape
