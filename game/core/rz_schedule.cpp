#include "game/core/rz_schedule.h"

#include <algorithm>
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
    if (c.forever && !c.useDelay) {
        if (c.elapsed >= c.interval) {
            c.elapsed = 0;
            handler(0);
        }
        return false;
    }
    if (c.useDelay) {
        if (c.elapsed >= c.delay) {
            c.elapsed -= dlt;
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

const RZTimerClock& RZScheduleTimer::Clock() const {
    if (m_owner)
        if (const auto* slot = m_owner->SlotOf(this)) return slot->clock;
    return m_clock;
}

RZTimerClock& RZScheduleTimer::Clock() {
    if (m_owner)
        if (auto* slot = m_owner->SlotOf(this)) return slot->clock;
    return m_clock;
}

void RZScheduleTimer::ResetTimer(bool pasued, float interval, float delay, int32_t repeat, int32_t priority) {
    m_priority = priority;
    RZTimerClock& c = Clock();
    c.interval = interval;
    c.delay = delay;
    c.repeat = repeat;
    c.useDelay = delay > 0;
    c.forever = repeat <= 0;
    c.elapsed = 0;
    c.timerExecuted = 0;
    set_pasued(pasued);
}

void RZScheduleTimer::Update(float dlt) {
    // The handler may have restarted this timer (an add of the same handler).
    if (AdvanceTimer(Clock(), m_loopHandler, dlt) && m_owner) m_owner->RemoveSchedule(m_loopHandler, m_target);
}

// --- RZSchedule ------------------------------------------------------------------

RZSchedule::RZSchedule() = default;

RZSchedule::~RZSchedule() {
    for (Bucket& bucket : m_buckets)
        for (RunSlot& slot : bucket.slots)
            if (slot.schedule) slot.schedule->~RZBasicSchedule();
    for (RZBasicSchedule* schedule : m_pendingAdds)
        if (schedule) schedule->~RZBasicSchedule();
}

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

void RZSchedule::Add(RZScheduleType type, RZLoopHandler handler, const void* target, float interval, float delay,
                     int32_t repeat, int32_t priority, bool pasued) {
    if (RZBasicSchedule* existing = FindSchedule(handler, target)) {
        if (existing->isDirty) {
            existing->isDirty = false;
            SyncSkip(existing);
            auto it = std::find(m_removeLists.begin(), m_removeLists.end(), existing);
            if (it != m_removeLists.end()) {
                m_removeLists.erase(it);
                --m_isRemoveDirty;
            }
        }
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

RZSchedule::Bucket& RZSchedule::BucketFor(int32_t priority) {
    auto it = std::lower_bound(m_buckets.begin(), m_buckets.end(), priority,
                               [](const Bucket& b, int32_t p) { return b.priority < p; });
    if (it == m_buckets.end() || it->priority != priority) it = m_buckets.insert(it, Bucket{priority, {}, 0});
    return *it;
}

void RZSchedule::Rebuild() {
    // A priority changed: every schedule is sorted again under its current
    // priority, by (priority, id), a total order.
    struct Key {
        int32_t priority;
        RunSlot slot;
    };
    std::vector<Key> all;
    all.reserve(m_count);
    for (Bucket& bucket : m_buckets)
        for (RunSlot& slot : bucket.slots)
            if (slot.schedule) all.push_back({slot.schedule->m_priority, slot});
    for (RZBasicSchedule* schedule : m_pendingAdds)
        if (schedule) all.push_back({schedule->m_priority, MakeSlot(schedule)});
    std::sort(all.begin(), all.end(), [](const Key& a, const Key& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.slot.id < b.slot.id;
    });
    for (Bucket& bucket : m_buckets) {
        bucket.slots.clear();
        bucket.empty = 0;
    }
    m_pendingAdds.clear();
    Bucket* bucket = nullptr;
    for (const Key& key : all) {
        if (!bucket || bucket->priority != key.priority) bucket = &BucketFor(key.priority);
        key.slot.schedule->m_slotPriority = key.priority;
        key.slot.schedule->m_pending = false;
        bucket->slots.push_back(key.slot);
    }
    std::erase_if(m_buckets, [](const Bucket& b) { return b.slots.empty(); });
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
        bucket->slots.push_back(MakeSlot(schedule));
        schedule->m_pending = false;
    }
    m_pendingAdds.clear();
}

RZSchedule::RunSlot RZSchedule::MakeSlot(RZBasicSchedule* schedule) {
    RunSlot slot{schedule->m_loopHandler,
                 schedule,
                 {},
                 schedule->m_id,
                 schedule->m_scheduleType == RZScheduleType::TIMER,
                 schedule->m_pasued || schedule->isDirty};
    if (schedule->m_scheduleType == RZScheduleType::TIMER) slot.clock = static_cast<RZScheduleTimer*>(schedule)->m_clock;
    return slot;
}

RZSchedule::RunSlot* RZSchedule::SlotOf(const RZBasicSchedule* schedule) const {
    if (schedule->m_pending) return nullptr;
    auto b = std::lower_bound(m_buckets.begin(), m_buckets.end(), schedule->m_slotPriority,
                              [](const Bucket& bk, int32_t p) { return bk.priority < p; });
    if (b == m_buckets.end() || b->priority != schedule->m_slotPriority) return nullptr;
    auto slot = std::lower_bound(b->slots.begin(), b->slots.end(), schedule->m_id,
                                 [](const RunSlot& r, int32_t id) { return r.id < id; });
    if (slot == b->slots.end() || slot->schedule != schedule) return nullptr;
    return const_cast<RunSlot*>(&*slot);
}

void RZSchedule::SyncSkip(const RZBasicSchedule* schedule) {
    if (RunSlot* slot = SlotOf(schedule)) slot->skip = schedule->m_pasued || schedule->isDirty;
}

void RZSchedule::TakeOutOfRunningOrder(RZBasicSchedule* schedule) {
    if (schedule->m_pending) {
        auto it = std::find(m_pendingAdds.begin(), m_pendingAdds.end(), schedule);
        if (it != m_pendingAdds.end()) *it = nullptr;
        return;
    }
    RunSlot* slot = SlotOf(schedule);
    if (!slot) return;
    slot->schedule = nullptr;
    slot->skip = true;
    auto bucket = std::lower_bound(m_buckets.begin(), m_buckets.end(), schedule->m_slotPriority,
                                   [](const Bucket& bk, int32_t p) { return bk.priority < p; });
    ++bucket->empty;
}

void RZSchedule::RunTimer(RunSlot& slot, float dlt) {
    // The slot stays where it is during the run: adds wait, removals are marked.
    if (AdvanceTimer(slot.clock, slot.handler, dlt)) RemoveSchedule(slot.handler, slot.schedule->m_target);
}

void RZSchedule::Update(float dlt) {
    if (m_inUpdate) {
        Log::Error("RZSchedule.Update was called from inside a schedule's callback; the inner call is ignored");
        return;
    }
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_inUpdate);
    if (m_isSort) {
        m_isSort = false;
        Sort();
    }
    // Schedules added while running wait in m_pendingAdds, so the buckets do
    // not change during the run.
    for (Bucket& bucket : m_buckets) {
        RunSlot* slots = bucket.slots.data();
        const size_t n = bucket.slots.size();
        for (size_t i = 0; i < n; ++i) {
            RunSlot& slot = slots[i];
            if (slot.skip) continue;
            if (slot.timer)
                RunTimer(slot, dlt);
            else
                slot.handler(dlt);
        }
    }
    if (m_isRemoveDirty > 0) {
        for (size_t i = m_removeLists.size(); i-- > 0;) {
            RZBasicSchedule* marked = m_removeLists[i];
            auto it = m_Alls.find(marked->m_target);
            if (it == m_Alls.end()) continue;
            auto& list = it->second;
            auto inTarget = std::find(list.begin(), list.end(), marked);
            if (inTarget != list.end()) list.erase(inTarget);
            if (list.empty()) m_Alls.erase(it);
        }
        for (RZBasicSchedule* marked : m_removeLists) {
            TakeOutOfRunningOrder(marked);
            Release(marked);
            --m_count;
        }
        // A bucket is compacted once an eighth of it is empty: each removal
        // costs a few slot moves on average, not a pass over the whole order.
        for (Bucket& bucket : m_buckets) {
            if (bucket.empty == 0 || bucket.empty * 8 < bucket.slots.size()) continue;
            std::erase_if(bucket.slots, [](const RunSlot& r) { return r.schedule == nullptr; });
            bucket.empty = 0;
        }
        std::erase_if(m_buckets, [](const Bucket& b) { return b.slots.empty(); });
        std::erase(m_pendingAdds, nullptr);
        m_removeLists.clear();
        m_isRemoveDirty = 0;
    }
}

}  // namespace escape
