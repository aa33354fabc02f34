/*
 * Runs each started coroutine as a stack of handles, with the innermost awaited child on top.
 * Awaiters leave their wait in the promise; Drive resumes the top handle until it finds a wait to
 * copy into the Entry, or the stack runs out. Tick checks those waits against the clock and drives
 * the entries that are due. Stopping marks an entry at once, but its frames and its place in the
 * list go only when nothing is using them.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace escape {

// The process ends here, so no exception leaves resume() and Drive can clear the running flag
// without a guard.
void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("a resumable routine threw an exception");
    std::terminate();
}

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_) Kill(*e);
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine, std::string_view name) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<Entry>();
    // Incremented first, so ids start at 1 and 0 is left for the empty handle.
    entry->id = ++nextId_;
    entry->owner = owner;
    entry->name = std::string(name);
    entry->stack.push_back(routine.Release());
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // Copied out before Drive, since a routine that ends without waiting may be removed by
    // Compact, and e with it.
    RoutineHandle handle{e.id};
    Drive(e);  // runs up to its first wait
    if (tickDepth_ == 0) Compact();
    return handle;
}

void RoutineRunner::Drive(Entry& e) {
    while (!e.stack.empty() && !e.stopped) {
        Routine::Handle top = e.stack.back();
        // While this is set Kill only marks the entry, because a coroutine frame must not be
        // destroyed while it executes. A routine that stops itself is cleaned up after the loop.
        e.running = true;
        top.resume();
        e.running = false;
        if (e.stopped) break;
        if (top.done()) {
            top.destroy();
            e.stack.pop_back();
            continue;  // resume the parent at once
        }
        auto& p = top.promise();
        if (p.wait == RoutineWait::Child) {
            Routine::Handle child = std::exchange(p.child, {});
            p.wait = RoutineWait::None;
            // The child was created suspended, so the next turn of the loop runs its first lines,
            // still within this call.
            e.stack.push_back(child);
            continue;
        }
        e.wait = p.wait;
        // Tick needs a later frame than this one for all but end-of-frame waits, so a wait of zero
        // seconds still lasts until the next frame.
        e.waitFrame = frame_;
        e.until = std::move(p.until);
        // With the clock at 2.0, a wait of 0.5 is due at the first ordinary tick at or after 2.5.
        if (p.wait == RoutineWait::Seconds) e.wakeAt = scaledTime_ + p.seconds;
        if (p.wait == RoutineWait::RealSeconds) e.wakeAt = realTime_ + p.seconds;
        p.wait = RoutineWait::None;
        return;
    }
    Kill(e);
}

void RoutineRunner::Kill(Entry& e) {
    e.stopped = true;
    if (e.running) return;  // destroyed when control comes back to Drive
    // Children go before the parents awaiting them, as a child may refer to its parent's locals.
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
    e.until = nullptr;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e->id == handle.id && !e->stopped) Kill(*e);
    }
    if (tickDepth_ == 0) Compact();
}

void RoutineRunner::StopByName(const Component* owner, std::string_view name) {
    for (auto& e : entries_) {
        if (e->owner == owner && e->name == name && !e->stopped) Kill(*e);
    }
    if (tickDepth_ == 0) Compact();
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner && !e->stopped) Kill(*e);
    }
    if (tickDepth_ == 0) Compact();
}

void RoutineRunner::Clear() {
    for (auto& e : entries_) Kill(*e);
    if (tickDepth_ == 0) Compact();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries_) {
        if (e->id == handle.id) return !e->stopped;
    }
    return false;
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineRunner::Tick(bool endOfFrame, uint64_t frame, double scaledTime, double realTime) {
    SetClock(frame, scaledTime, realTime);
    ++tickDepth_;
    // Routines started during the loop have already run to their first wait and are left for a
    // later tick. Indexes survive the list growing, and tickDepth_ keeps Compact from shrinking
    // it.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        bool due = false;
        switch (e.wait) {
            // There is no frame check here, so a routine that starts this wait in the ordinary
            // tick resumes at the end of the same frame.
            case RoutineWait::EndOfFrame: due = endOfFrame; break;
            case RoutineWait::NextFrame: due = !endOfFrame && e.waitFrame < frame; break;
            case RoutineWait::Seconds: due = !endOfFrame && e.waitFrame < frame && scaledTime >= e.wakeAt; break;
            case RoutineWait::RealSeconds: due = !endOfFrame && e.waitFrame < frame && realTime >= e.wakeAt; break;
            case RoutineWait::Until: due = !endOfFrame && e.waitFrame < frame && (!e.until || e.until()); break;
            default: break;
        }
        if (due) Drive(e);
    }
    if (--tickDepth_ == 0) Compact();
}

void RoutineRunner::Compact() {
    // A routine that stopped itself is still in use by Drive, so it stays until a later Compact.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

}  // namespace escape
