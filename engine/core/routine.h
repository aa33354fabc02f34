#pragma once
// Resumable routines: C++20 coroutines run by the frame loop. A routine waits
// with `co_await NextFrame{}`, `co_await WaitSeconds{s}` (scaled game time),
// `co_await WaitRealSeconds{s}`, `co_await EndOfFrame{}`, `co_await
// WaitUntil{pred}`, or `co_await OtherRoutine()` (runs it to its end first).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/core_fwd.h"

namespace escape {

enum class RoutineWait { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Child };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double seconds = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child until it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = RoutineWait::Child;
            parent.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
        h.promise().until = std::move(until);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitAwaiter {
    NextFrame() : WaitAwaiter{RoutineWait::NextFrame} {}
};
struct WaitSeconds : detail::WaitAwaiter {
    explicit WaitSeconds(double s) : WaitAwaiter{RoutineWait::Seconds, s} {}
};
struct WaitRealSeconds : detail::WaitAwaiter {
    explicit WaitRealSeconds(double s) : WaitAwaiter{RoutineWait::RealSeconds, s} {}
};
struct EndOfFrame : detail::WaitAwaiter {
    EndOfFrame() : WaitAwaiter{RoutineWait::EndOfFrame} {}
};
struct WaitUntil : detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> pred) : WaitAwaiter{RoutineWait::Until, 0, std::move(pred)} {}
};

// Names one started routine; reads as stopped once the routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs every routine of one run.
class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle Start(Component* owner, Routine routine, std::string_view name);
    void Stop(RoutineHandle handle);
    void StopByName(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Stops every routine.
    void Clear();
    size_t Count() const;

    // Resumes the routines whose wait is over: `endOfFrame` selects the
    // end-of-frame waiters, otherwise every other kind.
    void Tick(bool endOfFrame, uint64_t frame, double scaledTime, double realTime);

private:
    struct Entry {
        uint64_t id = 0;
        const Component* owner = nullptr;
        std::string name;
        std::vector<Routine::Handle> stack;
        RoutineWait wait = RoutineWait::None;
        double wakeAt = 0;
        uint64_t waitFrame = 0;
        std::function<bool()> until;
        bool stopped = false;
        bool running = false;
    };
    void Drive(Entry& entry);
    void Kill(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 0;
    int tickDepth_ = 0;
    uint64_t frame_ = 0;
    double scaledTime_ = 0;
    double realTime_ = 0;

public:
    // The clock the runner was last ticked with (used when a routine starts).
    void SetClock(uint64_t frame, double scaledTime, double realTime) {
        frame_ = frame;
        scaledTime_ = scaledTime;
        realTime_ = realTime;
    }
};

}  // namespace escape
