/*
 * Calls handlers in ascending priority, once per step for entries and when their time is up for
 * timers. Add indexes a schedule by target and queues it; the next Update files it into a bucket
 * of its priority, whose arrays the run works on. Pausing and removing only set flags, and the end
 * of Update destroys what was marked, so callbacks can change schedules while the arrays stand
 * still. A timer's elapsed time lives in its slot or in its own clock, and SetFlags hands it over
 * between them.
 */
#include "game/core/rz_schedule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

namespace {
struct ScheduleSerial {
    int32_t value = 0;
};
}  // namespace

// --- RZBasicSchedule ---------------------------------------------------------

int32_t RZBasicSchedule::Schedule_ID() { return RunContext::Current().Service<ScheduleSerial>().value; }

// The id records the order of creation and decides between equal priorities, so it must keep
// growing within a run.
RZBasicSchedule::RZBasicSchedule(RZLoopHandler handler, const void* target, RZScheduleType type, int32_t priority,
                                 bool pasued)
    : m_scheduleType(type),
      m_target(target),
      m_loopHandler(handler),
      m_priority(priority),
      m_pasued(pasued),
      m_id(++RunContext::Current().Service<ScheduleSerial>().value) {}

void RZBasicSchedule::Destroy() {
    m_target = nullptr;
    m_loopHandler.Clear();
}

void RZBasicSchedule::Update(float dlt) { m_loopHandler(dlt); }

void RZBasicSchedule::set_pasued(bool value) {
    m_pasued = value;
    if (m_owner) m_owner->SyncSkip(this);
}

void RZBasicSchedule::set_priority(int32_t value) {
    if (value == m_priority) return;
    m_priority = value;
    if (m_owner) m_owner->m_priorityChanged = true;
}

// --- RZScheduleTimer -----------------------------------------------------------

namespace {
// One step of a timer's clock; calls the handler when it fires. Reads the
// clock again after the call, as the handler may have restarted the timer.
// True once a counted timer has fired its last time.
bool AdvanceTimer(RZTimerClock& c, const RZLoopHandler& handler, float dlt) {
    c.elapsed += dlt;
    // An endless timer past its delay fires at most once per step and drops the surplus: with
    // interval 1 and steps of 0.75 it reaches 1.5 on the second step, fires and restarts at 0.
    if (c.forever && !c.useDelay) {
        if (c.elapsed >= c.interval) {
            // Cleared before the call, so that a restart made by the handler is not overwritten
            // afterwards.
            c.elapsed = 0;
            handler(0);
        }
        return false;
    }
    if (c.useDelay) {
        if (c.elapsed >= c.delay) {
            c.elapsed -= dlt;
            // The delayed call counts as one of the repeats: with repeat 3 and a delay, two
            // interval calls follow it.
            ++c.timerExecuted;
            c.useDelay = false;
            handler(0);
        }
    } else if (c.elapsed >= c.interval) {
        c.elapsed = 0;
        ++c.timerExecuted;
        handler(0);
    }
    return !c.forever && c.timerExecuted >= c.repeat;
}
}  // namespace

RZScheduleTimer::RZScheduleTimer(RZLoopHandler handler, const void* target, bool pasued, float interval, float delay,
                                 int32_t repeat, int32_t priority)
    : RZBasicSchedule(handler, target, RZScheduleType::TIMER, priority, pasued) {
    ResetTimer(pasued, interval, delay, repeat, priority);
}

float RZScheduleTimer::Elapsed() const { return m_owner ? m_owner->ElapsedOf(this) : m_clock.elapsed; }

// Restarts the timer with new settings. TakeTimeFromSlot must come before SyncTimerSlot: it marks
// the slot as not holding the time, so the sync sees a change and copies the zeroed clock in.
// Without it the slot would keep its old time.
void RZScheduleTimer::ResetTimer(bool pasued, float interval, float delay, int32_t repeat, int32_t priority) {
    m_priority = priority;
    if (m_owner) m_owner->TakeTimeFromSlot(this);
    RZTimerClock& c = m_clock;
    c.interval = interval;
    c.delay = delay;
    c.repeat = repeat;
    // A delay of 0 or less means none, and a repeat of 0 or less means without end, which is what
    // the short AddScheduleTimer overloads ask for with -1.
    c.useDelay = delay > 0;
    c.forever = repeat <= 0;
    c.elapsed = 0;
    c.timerExecuted = 0;
    if (m_owner) m_owner->SyncTimerSlot(this);
    set_pasued(pasued);
}

void RZScheduleTimer::Update(float dlt) {
    // The clock is this object's while the handler runs; the handler may have
    // restarted this timer (an add of the same handler).
    if (m_owner) m_owner->TakeTimeFromSlot(this);
    bool finished = AdvanceTimer(m_clock, m_loopHandler, dlt);
    if (m_owner) m_owner->SyncTimerSlot(this);
    if (finished && m_owner) m_owner->RemoveSchedule(m_loopHandler, m_target);
}

// --- RZSchedule ------------------------------------------------------------------

RZSchedule::RZSchedule() = default;

// Schedules are built in place inside m_chunks, so their destructors are called by hand. Each one
// sits either in a bucket or in m_pendingAdds, so none is destroyed twice.
RZSchedule::~RZSchedule() {
    for (Bucket& bucket : m_buckets)
        for (RZBasicSchedule* schedule : bucket.schedules)
            if (schedule) schedule->~RZBasicSchedule();
    for (RZBasicSchedule* schedule : m_pendingAdds)
        if (schedule) schedule->~RZBasicSchedule();
}

// Hands out memory for one schedule from a free list that grows by chunks which stay put, so
// schedule pointers remain valid. Chunks hold 64, 64, 128, 256 and so on up to 4096 blocks.
void* RZSchedule::TakeBlock() {
    if (m_freeBlocks.empty()) {
        size_t n = std::min<size_t>(std::max<size_t>(64, m_blockCount), 4096);
        m_chunks.push_back(std::make_unique<Block[]>(n));
        m_blockCount += n;
        // Room for every block to come back, so removals never allocate.
        m_freeBlocks.reserve(m_blockCount);
        Block* chunk = m_chunks.back().get();
        for (size_t i = n; i-- > 0;) m_freeBlocks.push_back(&chunk[i]);
    }
    void* block = m_freeBlocks.back();
    m_freeBlocks.pop_back();
    return block;
}

void RZSchedule::Release(RZBasicSchedule* schedule) {
    schedule->Destroy();
    schedule->~RZBasicSchedule();
    m_freeBlocks.push_back(schedule);
}

RZSchedule& RZSchedule::SP() { return RunContext::Current().Service<RZSchedule>(); }

// Matches handler and target together, newest first. A schedule marked for removal is still found,
// which lets Add revive it instead of making a second one.
RZBasicSchedule* RZSchedule::FindSchedule(const RZLoopHandler& handler, const void* target) const {
    auto it = m_Alls.find(target);
    if (it == m_Alls.end()) return nullptr;
    const auto& list = it->second;
    for (auto s = list.rbegin(); s != list.rend(); ++s) {
        if ((*s)->m_loopHandler == handler) return *s;
    }
    return nullptr;
}

const RZBasicSchedule* RZSchedule::Find(const RZLoopHandler& handler, const void* target) const {
    return FindSchedule(handler, target);
}

// Keeps at most one schedule per handler and target, so a second add changes the existing one. A
// new one made from a callback first runs in the following Update.
void RZSchedule::Add(RZScheduleType type, RZLoopHandler handler, const void* target, float interval, float delay,
                     int32_t repeat, int32_t priority, bool pasued) {
    if (RZBasicSchedule* existing = FindSchedule(handler, target)) {
        // Removed and added again before the clean-up: the mark is withdrawn and the entry leaves
        // m_removeLists, or the end of Update would destroy a schedule that is in use again.
        if (existing->isDirty) {
            existing->isDirty = false;
            SyncSkip(existing);
            auto it = std::find(m_removeLists.begin(), m_removeLists.end(), existing);
            if (it != m_removeLists.end()) {
                m_removeLists.erase(it);
                --m_isRemoveDirty;
            }
        }
        // An entry or render add on an existing schedule applies only the pause state; kind and
        // priority stay as they were.
        if (type != RZScheduleType::TIMER) {
            existing->set_pasued(pasued);
            return;
        }
        if (existing->m_scheduleType != RZScheduleType::TIMER) {
            // One schedule per handler and target: an entry or render schedule
            // cannot become a timer. It stays as it is.
            Log::Warning("RZSchedule: a timer was added for a handler its target already holds as an entry or "
                         "render schedule; the existing schedule is kept");
            return;
        }
        // Compared before ResetTimer overwrites m_priority. Both flags are needed: m_isSort makes
        // Update call Sort, and m_priorityChanged makes Sort rebuild the whole order, not just
        // append the pending schedules.
        if (existing->m_priority != priority) {
            m_isSort = true;
            m_priorityChanged = true;
        }
        static_cast<RZScheduleTimer*>(existing)->ResetTimer(pasued, interval, delay, repeat, priority);
        return;
    }
    RZBasicSchedule* schedule = nullptr;
    void* block = TakeBlock();
    switch (type) {
        case RZScheduleType::TIMER:
            schedule = new (block) RZScheduleTimer(handler, target, pasued, interval, delay, repeat, priority);
            break;
        case RZScheduleType::RENDER: schedule = new (block) RZScheduleRender(handler, target, pasued); break;
        case RZScheduleType::SCHEDULE: schedule = new (block) RZScheduleEntry(handler, target, priority, pasued); break;
    }
    schedule->m_owner = this;
    m_Alls[target].push_back(schedule);
    // Records the bucket the schedule is filed under. m_priority may change in between, but
    // PlaceOf must keep searching the old bucket until Rebuild moves the slot.
    schedule->m_slotPriority = schedule->m_priority;
    schedule->m_pending = true;
    m_pendingAdds.push_back(schedule);
    ++m_count;
    // Room for every schedule to be marked at once, so removal never allocates.
    m_removeLists.reserve(m_count);
    m_isSort = true;
}

void RZSchedule::AddScheduleTimer(RZLoopHandler handler, const void* target, float interval, float delay,
                                  int32_t repeat, int32_t priority, bool pasued) {
    Add(RZScheduleType::TIMER, handler, target, interval, delay, repeat, priority, pasued);
}

void RZSchedule::AddScheduleTimer(RZLoopHandler handler, const void* target, float interval, int32_t priority,
                                  bool pasued) {
    Add(RZScheduleType::TIMER, handler, target, interval, 0, -1, priority, pasued);
}

void RZSchedule::AddScheduleTimer(RZLoopHandler handler, const void* target, float interval, bool pasued) {
    Add(RZScheduleType::TIMER, handler, target, interval, 0, -1, DEFAULT_TIMER_PRIORITY, pasued);
}

void RZSchedule::AddScheduleEntry(RZLoopHandler handler, const void* target, int32_t priority, bool pasued) {
    Add(RZScheduleType::SCHEDULE, handler, target, 0, 0, 0, priority, pasued);
}

void RZSchedule::AddScheduleEntry(RZLoopHandler handler, const void* target, bool pasued) {
    Add(RZScheduleType::SCHEDULE, handler, target, 0, 0, 0, DEFAULT_ENTRY_PRIORITY, pasued);
}

void RZSchedule::AddScheduleRender(RZLoopHandler handler, const void* target, bool pasued) {
    Add(RZScheduleType::RENDER, handler, target, 0, 0, 0, RZScheduleRender::RENDER_PRIORITY, pasued);
}

void RZSchedule::PauseShcedule(const RZLoopHandler& handler, const void* target) {
    RZBasicSchedule* s = FindSchedule(handler, target);
    if (s && !s->isDirty) s->set_pasued(true);
}

void RZSchedule::ResumeShcedule(const RZLoopHandler& handler, const void* target) {
    RZBasicSchedule* s = FindSchedule(handler, target);
    if (s && !s->isDirty) s->set_pasued(false);
}

// The slot is skipped from now on, while the object lives until the end of the current or next
// Update. The early return keeps a schedule from being listed twice, which would release its block
// twice.
void RZSchedule::MarkForRemoval(RZBasicSchedule* schedule) {
    if (schedule->isDirty) return;
    schedule->isDirty = true;
    SyncSkip(schedule);
    m_removeLists.push_back(schedule);
    ++m_isRemoveDirty;
}

void RZSchedule::RemoveSchedule(const RZLoopHandler& handler, const void* target) {
    if (RZBasicSchedule* s = FindSchedule(handler, target)) MarkForRemoval(s);
}

void RZSchedule::RemoveAllSchedule(const void* target) {
    auto it = m_Alls.find(target);
    if (it == m_Alls.end()) return;
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;) MarkForRemoval(list[i]);
}

// An address can be used again after its object died. Schedules left by the gone object are
// therefore marked before the new life is stored, or they would pass for the new object's.
void RZSchedule::Watch(const void* target, RZTargetLife life) {
    if (!life.Watched()) return;
    auto it = m_Lives.find(target);
    if (it != m_Lives.end()) {
        if (!it->second.Gone()) return;  // the same object, already watched
        DropGoneTargets();               // another object now lives at a gone one's address
    }
    m_Lives.insert_or_assign(target, std::move(life));
}

void RZSchedule::DropGoneTargets() {
    for (auto it = m_Lives.begin(); it != m_Lives.end();) {
        if (!it->second.Gone()) {
            ++it;
            continue;
        }
        if (auto all = m_Alls.find(it->first); all != m_Alls.end()) {
            size_t live = 0;
            for (RZBasicSchedule* s : all->second) live += s->isDirty ? 0 : 1;
            if (live > 0) {
                Log::Warning("RZSchedule: dropped " + std::to_string(live) + " schedule(s) of a destroyed " +
                             it->second.ClassName() + " that never removed them");
            }
            RemoveAllSchedule(it->first);
        }
        it = m_Lives.erase(it);
    }
}

// Finds or makes the bucket of a priority, keeping m_buckets in ascending order. An insert can
// move the other buckets, so a reference from an earlier call must not be used after this one.
RZSchedule::Bucket& RZSchedule::BucketFor(int32_t priority) {
    auto it = std::lower_bound(m_buckets.begin(), m_buckets.end(), priority,
                               [](const Bucket& b, int32_t p) { return b.priority < p; });
    if (it == m_buckets.end() || it->priority != priority) {
        it = m_buckets.insert(it, Bucket{});
        it->priority = priority;
    }
    return *it;
}

uint8_t RZSchedule::FlagsOf(const RZBasicSchedule* schedule) {
    uint8_t flags = schedule->m_pasued || schedule->isDirty ? kSkip : 0;
    if (schedule->m_scheduleType == RZScheduleType::TIMER) {
        flags |= kTimer;
        if (!static_cast<const RZScheduleTimer*>(schedule)->RunsFromSlot()) flags |= kOwnClock;
    }
    return flags;
}

// Lets the group loop decide each slot with one comparison. Nothing is >= NaN, so skipped slots do
// not fire; any number is >= minus infinity, so entries and own-clock timers come up each step; a
// slot timer is held against its interval, as in 0.75 + 0.25 >= 1.
float RZSchedule::ThresholdOf(uint8_t flags, const RZBasicSchedule* schedule) {
    if (flags & kSkip) return std::numeric_limits<float>::quiet_NaN();
    if (TimeInSlot(flags)) return static_cast<const RZScheduleTimer*>(schedule)->m_clock.interval;
    return -std::numeric_limits<float>::infinity();
}

float RZSchedule::SlotElapsedOf(uint8_t flags, const RZBasicSchedule* schedule) {
    return TimeInSlot(flags) ? static_cast<const RZScheduleTimer*>(schedule)->m_clock.elapsed : 0;
}

// The six arrays are parallel: one index means the same schedule in each, so they must grow,
// shrink and move together.
void RZSchedule::Append(Bucket& bucket, RZBasicSchedule* schedule) {
    const uint8_t flags = FlagsOf(schedule);
    bucket.flags.push_back(flags);
    bucket.elapsed.push_back(SlotElapsedOf(flags, schedule));
    bucket.threshold.push_back(ThresholdOf(flags, schedule));
    bucket.handlers.push_back(schedule->m_loopHandler);
    bucket.ids.push_back(schedule->m_id);
    bucket.schedules.push_back(schedule);
}

// Changes the flags together with what depends on them: elapsed is copied between slot and clock
// when its home changes, and the threshold is worked out again.
void RZSchedule::SetFlags(const Place& place, uint8_t flags) {
    Bucket& b = *place.bucket;
    const size_t at = place.at;
    const uint8_t old = b.flags[at];
    RZBasicSchedule* schedule = b.schedules[at];
    if (TimeInSlot(old) != TimeInSlot(flags)) {
        RZTimerClock& clock = static_cast<RZScheduleTimer*>(schedule)->m_clock;
        if (TimeInSlot(old)) clock.elapsed = b.elapsed[at];
        else b.elapsed[at] = clock.elapsed;
    }
    if (!TimeInSlot(flags)) b.elapsed[at] = 0;
    b.threshold[at] = ThresholdOf(flags, schedule);
    b.flags[at] = flags;
}

void RZSchedule::Rebuild() {
    // A priority changed: every schedule is sorted again under its current
    // priority, by (priority, id), a total order.
    struct Key {
        int32_t priority;
        int32_t id;
        uint8_t flags;
        float elapsed;
        float threshold;
        RZLoopHandler handler;
        RZBasicSchedule* schedule;
    };
    // Slots are copied with their current flags and elapsed time, so running timers keep their
    // progress, and holes are left out. Pending schedules have no slot yet, so their values are
    // computed.
    std::vector<Key> all;
    all.reserve(m_count);
    for (Bucket& bucket : m_buckets)
        for (size_t i = 0; i < bucket.Size(); ++i)
            if (RZBasicSchedule* s = bucket.schedules[i])
                all.push_back({s->m_priority, bucket.ids[i], bucket.flags[i], bucket.elapsed[i], bucket.threshold[i],
                               bucket.handlers[i], s});
    for (RZBasicSchedule* schedule : m_pendingAdds) {
        if (!schedule) continue;
        const uint8_t flags = FlagsOf(schedule);
        all.push_back({schedule->m_priority, schedule->m_id, flags, SlotElapsedOf(flags, schedule),
                       ThresholdOf(flags, schedule), schedule->m_loopHandler, schedule});
    }
    for (Bucket& bucket : m_buckets) {
        bucket.flags.clear();
        bucket.elapsed.clear();
        bucket.threshold.clear();
        bucket.handlers.clear();
        bucket.ids.clear();
        bucket.schedules.clear();
        bucket.empty = 0;
    }
    // For priorities 500, 100, 500 with ids 1, 2, 3 the order becomes 2, 1, 3. Ascending ids
    // within a bucket are what PlaceOf's binary search depends on.
    std::sort(all.begin(), all.end(), [](const Key& a, const Key& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.id < b.id;
    });
    m_pendingAdds.clear();
    Bucket* bucket = nullptr;
    for (const Key& key : all) {
        if (!bucket || bucket->priority != key.priority) bucket = &BucketFor(key.priority);
        key.schedule->m_slotPriority = key.priority;
        key.schedule->m_pending = false;
        bucket->flags.push_back(key.flags);
        bucket->elapsed.push_back(key.elapsed);
        bucket->threshold.push_back(key.threshold);
        bucket->handlers.push_back(key.handler);
        bucket->ids.push_back(key.id);
        bucket->schedules.push_back(key.schedule);
    }
    std::erase_if(m_buckets, [](const Bucket& b) { return b.Size() == 0; });
}

void RZSchedule::Sort() {
    // Running goes by ascending priority, among equals in the order of adding.
    // Ids grow with every schedule made, so a newly added schedule belongs at
    // the end of its priority's bucket.
    if (m_priorityChanged) {
        Rebuild();
        m_priorityChanged = false;
        return;
    }
    Bucket* bucket = nullptr;
    for (RZBasicSchedule* schedule : m_pendingAdds) {
        if (!schedule) continue;
        if (!bucket || bucket->priority != schedule->m_slotPriority) bucket = &BucketFor(schedule->m_slotPriority);
        Append(*bucket, schedule);
        schedule->m_pending = false;
    }
    m_pendingAdds.clear();
}

// Gives a null bucket for a schedule that is pending or no longer in its slot; callers then have
// no slot to bring in line.
RZSchedule::Place RZSchedule::PlaceOf(const RZBasicSchedule* schedule) const {
    if (schedule->m_pending) return {nullptr, 0};
    auto b = std::lower_bound(m_buckets.begin(), m_buckets.end(), schedule->m_slotPriority,
                              [](const Bucket& bk, int32_t p) { return bk.priority < p; });
    if (b == m_buckets.end() || b->priority != schedule->m_slotPriority) return {nullptr, 0};
    // A binary search without branches (removals come in random order, so a
    // branching search mispredicts on every other step).
    const int32_t id = schedule->m_id;
    const int32_t* first = b->ids.data();
    size_t length = b->Size();
    if (length == 0) return {nullptr, 0};
    // For ids 3, 5, 8, 9 and id 8: half is 2 and 5 < 8, so first moves to 8; then half is 1 and 8
    // < 8 fails, leaving index 2.
    while (length > 1) {
        const size_t half = length / 2;
        first += static_cast<size_t>(first[half - 1] < id) * half;
        length -= half;
    }
    const size_t at = static_cast<size_t>(first - b->ids.data()) + (*first < id ? 1 : 0);
    // Empty slots keep their id so that the search still works; the pointer check tells such a
    // hole from the schedule.
    if (at == b->Size() || b->schedules[at] != schedule) return {nullptr, 0};
    return {const_cast<Bucket*>(&*b), at};
}

// True for a slot whose time the group has already advanced but whose turn has not come; its time
// before the step is in m_group.before.
bool RZSchedule::AheadInGroup(const Place& place) const {
    return m_group.active && place.bucket == m_group.bucket && place.at > m_group.cursor && place.at < m_group.end;
}

// Gives up the bulk run of the current group: slots after the cursor get their old time back and
// RunBucket finishes them one by one. Without the restore, RunOne would add dlt a second time.
void RZSchedule::BreakGroup() const {
    float* elapsed = m_group.bucket->elapsed.data();
    for (size_t i = m_group.cursor + 1; i < m_group.end; ++i) elapsed[i] = m_group.before[i - m_group.start];
    m_group.active = false;
    m_group.broken = true;
}

// Brings the slot's skip flag in line with pause and removal. Stopping a slot ahead in the group
// needs no break, as RunBucket checks the flag again before the call; starting one does, since its
// NaN threshold kept it out of the gathered calls.
void RZSchedule::SyncSkip(const RZBasicSchedule* schedule) {
    Place place = PlaceOf(schedule);
    if (!place.bucket) return;
    const bool skip = schedule->m_pasued || schedule->isDirty;
    const uint8_t flags = place.bucket->flags[place.at];
    if (skip == ((flags & kSkip) != 0)) return;
    if (AheadInGroup(place)) {
        if (skip)  // not run this frame after all: its time as before the group
            place.bucket->elapsed[place.at] = m_group.before[place.at - m_group.start];
        else  // now runs this frame, which the group did not count on
            BreakGroup();
    }
    SetFlags(place, skip ? static_cast<uint8_t>(flags | kSkip) : static_cast<uint8_t>(flags & ~kSkip));
}

// Answers as if slots ran one at a time: with 0.25 elapsed and a step of 0.25, a callback earlier
// in the same group still reads 0.25, not 0.5, for a timer further on.
float RZSchedule::ElapsedOf(const RZScheduleTimer* timer) const {
    Place place = PlaceOf(timer);
    if (!place.bucket || !TimeInSlot(place.bucket->flags[place.at])) return timer->m_clock.elapsed;
    if (AheadInGroup(place)) return m_group.before[place.at - m_group.start];
    return place.bucket->elapsed[place.at];
}

// Setting kOwnClock makes SetFlags copy the slot's time into m_clock. The group is broken first,
// so the time copied is not one already advanced for a turn still to come.
void RZSchedule::TakeTimeFromSlot(RZScheduleTimer* timer) {
    Place place = PlaceOf(timer);
    if (!place.bucket) return;
    if (AheadInGroup(place)) BreakGroup();
    SetFlags(place, static_cast<uint8_t>(place.bucket->flags[place.at] | kOwnClock));
}

void RZSchedule::SyncTimerSlot(RZScheduleTimer* timer) {
    Place place = PlaceOf(timer);
    if (!place.bucket) return;
    if (AheadInGroup(place)) BreakGroup();
    const uint8_t flags = place.bucket->flags[place.at];
    SetFlags(place, timer->RunsFromSlot() ? static_cast<uint8_t>(flags & ~kOwnClock)
                                          : static_cast<uint8_t>(flags | kOwnClock));
}

// Leaves a hole instead of erasing, so other slots keep their index and the ids stay sorted. The
// NaN threshold keeps the hole from firing.
void RZSchedule::TakeOutOfRunningOrder(RZBasicSchedule* schedule) {
    if (schedule->m_pending) {
        auto it = std::find(m_pendingAdds.begin(), m_pendingAdds.end(), schedule);
        if (it != m_pendingAdds.end()) *it = nullptr;
        return;
    }
    Place place = PlaceOf(schedule);
    if (!place.bucket) return;
    Bucket& b = *place.bucket;
    b.schedules[place.at] = nullptr;
    b.flags[place.at] |= kSkip;
    b.threshold[place.at] = std::numeric_limits<float>::quiet_NaN();
    ++b.empty;
}

void RZSchedule::Compact(Bucket& bucket) {
    // From the first empty slot on, every slot is copied down and the write
    // position moves on only past a kept one: no branch on the scattered holes.
    const size_t n = bucket.Size();
    RZBasicSchedule** schedules = bucket.schedules.data();
    size_t kept = static_cast<size_t>(std::find(schedules, schedules + n, nullptr) - schedules);
    uint8_t* flags = bucket.flags.data();
    float* elapsed = bucket.elapsed.data();
    float* threshold = bucket.threshold.data();
    RZLoopHandler* handlers = bucket.handlers.data();
    int32_t* ids = bucket.ids.data();
    for (size_t i = kept; i < n; ++i) {
        flags[kept] = flags[i];
        elapsed[kept] = elapsed[i];
        threshold[kept] = threshold[i];
        handlers[kept] = handlers[i];
        ids[kept] = ids[i];
        schedules[kept] = schedules[i];
        // For A, empty, B, C: kept starts at 1, B goes to 1 and C to 2, and the arrays shrink to
        // 3.
        kept += schedules[i] != nullptr;
    }
    bucket.flags.resize(kept);
    bucket.elapsed.resize(kept);
    bucket.threshold.resize(kept);
    bucket.handlers.resize(kept);
    bucket.ids.resize(kept);
    bucket.schedules.resize(kept);
    bucket.empty = 0;
}

void RZSchedule::RunOwnClock(Bucket& bucket, size_t at, float dlt) {
    // The slot stays where it is during the run: adds wait, removals are marked.
    auto* timer = static_cast<RZScheduleTimer*>(bucket.schedules[at]);
    const RZLoopHandler& handler = bucket.handlers[at];
    if (AdvanceTimer(timer->m_clock, handler, dlt)) {
        RemoveSchedule(handler, timer->m_target);
        return;
    }
    // Its delay is over: from now on its time is in the slot.
    if (timer->RunsFromSlot() && (bucket.flags[at] & kOwnClock)) SyncTimerSlot(timer);
}

// Runs a single slot, for NaN steps and the rest of a broken group. Flags are read at its turn, so
// pauses and removals by earlier callbacks count.
void RZSchedule::RunOne(Bucket& bucket, size_t at, float dlt) {
    const uint8_t flags = bucket.flags[at];
    if (flags & kSkip) return;
    if (!(flags & kTimer)) return bucket.handlers[at](dlt);
    if (flags & kOwnClock) return RunOwnClock(bucket, at, dlt);
    float& elapsed = bucket.elapsed[at];
    elapsed += dlt;
    if (elapsed >= bucket.threshold[at]) {
        elapsed = 0;
        bucket.handlers[at](0);
    }
}

void RZSchedule::RunBucket(Bucket& bucket, float dlt) {
    // Callbacks may add (those wait), pause and remove (flags only): the
    // bucket's arrays stay where they are during the run.
    const size_t n = bucket.Size();
    if (std::isnan(dlt)) {
        // NaN reaches no threshold; entries are still called with it.
        for (size_t i = 0; i < n; ++i) RunOne(bucket, i, dlt);
        return;
    }
    const uint8_t* flags = bucket.flags.data();
    float* elapsed = bucket.elapsed.data();
    const float* threshold = bucket.threshold.data();
    const RZLoopHandler* handlers = bucket.handlers.data();
    // kGroup must be a multiple of 8 and at most 64, as the fired bytes are read eight at a time
    // and each slot gets one bit of a 64-bit word.
    for (size_t start = 0; start < n; start += kGroup) {
        const size_t count = std::min(n - start, kGroup);
        // Every slot's time moved at once (the loop vectorises): a timer whose
        // time is in the slot restarts when it fires, the others do not care.
        float* __restrict times = elapsed + start;
        const float* __restrict limits = threshold + start;
        float* __restrict before = m_group.before;
        uint8_t fired[kGroup];
        for (size_t i = 0; i < count; ++i) {
            const float was = times[i];
            const float moved = was + dlt;
            const bool fires = moved >= limits[i];
            before[i] = was;
            times[i] = fires ? 0.0f : moved;
            fired[i] = fires;
        }
        // A short last group leaves bytes unset; they must be 0 or they would turn into calls past
        // the bucket's end.
        if (count < kGroup) std::memset(fired + count, 0, kGroup - count);
        // Eight 0/1 bytes at a time into eight bits of one word (a multiply
        // gathers them), so the calls below go bit by bit, not slot by slot.
        std::uint64_t calls = 0;
        for (size_t w = 0; w < kGroup; w += 8) {
            std::uint64_t bytes = 0;
            for (size_t j = 0; j < 8; ++j) bytes |= static_cast<std::uint64_t>(fired[w + j]) << (8 * j);
            // With slots 0 and 2 fired, bytes is 0x010001 and the product's top byte is 5, that is
            // bits 0 and 2; the shift by w puts them at their place in the group.
            calls |= ((bytes * 0x0102040810204080ull) >> 56) << w;
        }
        m_group.bucket = &bucket;
        m_group.start = start;
        m_group.end = start + count;
        m_group.active = true;
        m_group.broken = false;
        while (calls) {
            // The lowest set bit is taken each time, so calls follow the slot order.
            const size_t at = start + static_cast<size_t>(std::countr_zero(calls));
            calls &= calls - 1;
            // Read now and not when the group was gathered, since an earlier callback may have
            // paused or removed this slot.
            const uint8_t f = flags[at];
            m_group.cursor = at;
            if (f & (kSkip | kOwnClock)) [[unlikely]] {
                if (!(f & kSkip)) RunOwnClock(bucket, at, dlt);
            } else {
                // Timers are called with 0, without a branch on the kind.
                const std::uint32_t entry = 0u - ((f & kTimer) ^ 1u);
                // This relies on kTimer being 1: a timer gives mask 0 and so the argument 0.0, an
                // entry gives all ones and dlt unchanged.
                handlers[at](std::bit_cast<float>(std::bit_cast<std::uint32_t>(dlt) & entry));
            }
            // Slots up to the cursor are done; the rest have their old times back and are judged
            // afresh, including those whose bit was not set.
            if (m_group.broken) [[unlikely]] {
                for (size_t i = at + 1; i < start + count; ++i) RunOne(bucket, i, dlt);
                break;
            }
        }
        m_group.active = false;
    }
}

void RZSchedule::Update(float dlt) {
    if (m_inUpdate) {
        Log::Error("RZSchedule.Update was called from inside a schedule's callback; the inner call is ignored");
        return;
    }
    // Resets the state on every way out, so a callback that throws does not leave later updates
    // refused.
    struct Running {
        RZSchedule& self;
        explicit Running(RZSchedule& s) : self(s) { self.m_inUpdate = true; }
        ~Running() {
            // A callback that threw leaves the rest of its group not run.
            if (self.m_group.active) self.BreakGroup();
            self.m_inUpdate = false;
        }
    } running(*this);
    // A watched target that is gone is never called: its schedules leave before the run.
    if (!m_Lives.empty() && RZTargetLife::AnyGoneSince(m_seenDestroyed)) DropGoneTargets();
    if (m_isSort) {
        // Cleared before the callbacks run, since their adds set it again for the next Update.
        m_isSort = false;
        Sort();
    }
    // Schedules added while running wait in m_pendingAdds, so the buckets do
    // not change during the run.
    for (Bucket& bucket : m_buckets) RunBucket(bucket, dlt);
    if (m_isRemoveDirty > 0) {
        // Every marked schedule first leaves the target index, which is looked up by m_target;
        // only then are they released, as Release clears that field.
        for (size_t i = m_removeLists.size(); i-- > 0;) {
            RZBasicSchedule* marked = m_removeLists[i];
            auto it = m_Alls.find(marked->m_target);
            if (it == m_Alls.end()) continue;
            auto& list = it->second;
            auto inTarget = std::find(list.begin(), list.end(), marked);
            if (inTarget != list.end()) list.erase(inTarget);
            if (list.empty()) {
                m_Lives.erase(it->first);
                m_Alls.erase(it);
            }
        }
        for (RZBasicSchedule* marked : m_removeLists) {
            TakeOutOfRunningOrder(marked);
            Release(marked);
            --m_count;
        }
        // A bucket is compacted once an eighth of it is empty: each removal
        // costs a few slot moves on average, not a pass over the whole order.
        for (Bucket& bucket : m_buckets) {
            // With 80 slots, 9 holes are left alone (72 < 80) and 10 start a compaction. A bucket
            // made only of holes always qualifies, so the next step can drop it.
            if (bucket.empty == 0 || bucket.empty * 8 < bucket.Size()) continue;
            Compact(bucket);
        }
        std::erase_if(m_buckets, [](const Bucket& b) { return b.Size() == 0; });
        // Schedules added by this run's callbacks stay queued; only the holes of those removed
        // before they were sorted in are dropped.
        std::erase(m_pendingAdds, nullptr);
        m_removeLists.clear();
        m_isRemoveDirty = 0;
    }
}

}  // namespace escape
