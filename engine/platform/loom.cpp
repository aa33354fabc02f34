/*
 * Collects actions from any thread and runs them on the thread that calls Run, which
 * Loom::OnUpdate does with the game time. Immediate and delayed items wait in two lists under one
 * lock; Run moves out what is ready and calls it after releasing the lock, so an action may queue
 * more without deadlock. The queue sits in per-run state beside the main thread's id, so it can
 * take items before Initialize creates the component that drains it.
 */
#include "engine/platform/loom.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"

namespace escape {

void LoomQueue::Queue(Action action, std::any arg) {
    std::lock_guard guard(lock_);
    _actions.push_back({std::move(action), std::move(arg)});
}

void LoomQueue::QueueDelayed(Action action, float delay, std::any arg) {
    std::lock_guard guard(lock_);
    _delayed.push_back({std::move(action), std::move(arg), delay, 0, false});
}

void LoomQueue::QueueAt(Action action, double due, std::any arg) {
    std::lock_guard guard(lock_);
    _delayed.push_back({std::move(action), std::move(arg), 0, due, true});
}

void LoomQueue::Run(double now) {
    // Called without the lock, because a worker it waits for needs that lock to queue its work.
    if (settle_) settle_();
    _currentActions.clear();
    {
        std::lock_guard guard(lock_);
        _currentActions.swap(_actions);
    }
    for (auto& item : _currentActions) {
        if (item.action) item.action(item.arg);
    }
    _currentActions.clear();

    _currentDelayed.clear();
    {
        std::lock_guard guard(lock_);
        // Erasing shifts the next item into slot i, so the index advances only past items that are
        // kept. Items due in the same pass run in the order they were queued, not by due time.
        for (size_t i = 0; i < _delayed.size();) {
            Delayed& d = _delayed[i];
            // With a delay of 2 first seen at now 10, the item falls due at 12; a delay of 0 runs
            // in this same pass.
            if (!d.stamped) {
                d.due = now + d.delay;
                d.stamped = true;
            }
            if (d.due <= now) {
                _currentDelayed.push_back(std::move(d));
                _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    for (auto& item : _currentDelayed) {
        if (item.action) item.action(item.arg);
    }
    _currentDelayed.clear();
}

size_t LoomQueue::Pending() const {
    std::lock_guard guard(lock_);
    return _actions.size() + _delayed.size();
}

namespace {
struct LoomState {
    bool initialized = false;
    Ref<Loom> current;
    std::shared_ptr<LoomQueue> queue = std::make_shared<LoomQueue>();
    std::thread::id mainThread;
};
LoomState& State() { return RunContext::Current().Service<LoomState>(); }
}  // namespace

void Loom::Initialize() {
    LoomState& s = State();
    if (s.initialized) return;
    s.initialized = true;
    s.mainThread = std::this_thread::get_id();
    RunContext& run = RunContext::Current();
    SceneObject* go = run.CreateObject("Loom");
    go->SetHidden(true);
    s.current = Ref<Loom>(go->AddComponent<Loom>());
    run.Objects().DontDestroyOnLoad(go);
}

bool Loom::initialized() { return State().initialized; }
Loom* Loom::_current() { return State().current.Get(); }
void Loom::QueueOnMainThread(Action action) { Queue()->Queue(std::move(action)); }
void Loom::QueueOnMainThread(Action action, float time) {
    // Before Initialize, IsMainThread is false even on the main thread, so the delay then counts
    // from the first Run.
    if (IsMainThread()) Queue()->QueueAt(std::move(action), GameTime().time + time);
    else Queue()->QueueDelayed(std::move(action), time);
}
std::shared_ptr<LoomQueue> Loom::Queue() { return State().queue; }

bool Loom::IsMainThread() {
    LoomState& s = State();
    return s.initialized && s.mainThread == std::this_thread::get_id();
}

void Loom::OnUpdate() { State().queue->Run(GameTime().time); }

}  // namespace escape
