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

void RZBasicSchedule::set_priority(int32_t value) {
    if (value == m_priority) return;
    m_priority = value;
    if (m_owner) m_owner->m_priorityChanged = true;
}

// --- RZScheduleTimer -----------------------------------------------------------

RZScheduleTimer::RZScheduleTimer(RZLoopHandler handler, const void* target, bool pasued, float interval, float delay,
                                 int32_t repeat, int32_t priority)
    : RZBasicSchedule(handler, target, RZScheduleType::TIMER, priority, pasued) {
    ResetTimer(pasued, interval, delay, repeat, priority);
}

void RZScheduleTimer::ResetTimer(bool pasued, float interval, float delay, int32_t repeat, int32_t priority) {
    m_priority = priority;
    m_interval = interval;
    m_delay = delay;
    m_pasued = pasued;
    m_repeat = repeat;
    m_useDelay = delay > 0;
    m_forever = repeat <= 0;
    m_elapsed = 0;
    m_timerExecuted = 0;
}

void RZScheduleTimer::Update(float dlt) {
    m_elapsed += dlt;
    if (m_forever && !m_useDelay) {
        if (m_elapsed >= m_interval) {
            m_elapsed = 0;
            m_loopHandler(0);
        }
        return;
    }
    if (m_useDelay) {
        if (m_elapsed >= m_delay) {
            m_elapsed -= dlt;
            ++m_timerExecuted;
            m_useDelay = false;
            m_loopHandler(0);
        }
    } else if (m_elapsed >= m_interval) {
        m_elapsed = 0;
        ++m_timerExecuted;
        m_loopHandler(0);
    }
    // The handler may have restarted this timer (an add of the same handler).
    if (!m_forever && m_timerExecuted >= m_repeat && m_owner) m_owner->RemoveSchedule(m_loopHandler, m_target);
}

// --- RZSchedule ------------------------------------------------------------------

RZSchedule::RZSchedule() = default;

RZSchedule::~RZSchedule() {
    for (RunSlot& slot : m_lists) slot.schedule->~RZBasicSchedule();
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
            auto it = std::find(m_removeLists.begin(), m_removeLists.end(), existing);
            if (it != m_removeLists.end()) {
                m_removeLists.erase(it);
                --m_isRemoveDirty;
            }
        }
        if (type != RZScheduleType::TIMER) {
            existing->m_pasued = pasued;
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
    int32_t slotPriority = schedule->m_priority, slotId = schedule->m_id;
    schedule->m_slotPriority = slotPriority;
    m_lists.push_back(RunSlot{slotPriority, slotId, schedule});
    // Room for every schedule to be marked at once, so removal never allocates.
    m_removeLists.reserve(m_lists.size());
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
    if (s && !s->isDirty) s->m_pasued = true;
}

void RZSchedule::ResumeShcedule(const RZLoopHandler& handler, const void* target) {
    RZBasicSchedule* s = FindSchedule(handler, target);
    if (s && !s->isDirty) s->m_pasued = false;
}

void RZSchedule::MarkForRemoval(RZBasicSchedule* schedule) {
    if (schedule->isDirty) return;
    schedule->isDirty = true;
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

void RZSchedule::Sort() {
    // Greatest priority number first, among equals the newest first, so that
    // running from the end gives ascending priority in the order of adding.
    // (priority, id) is a total order: the result does not depend on the way
    // it is reached. Usually only appended schedules are out of place: they
    // are sorted and merged in.
    if (m_priorityChanged || m_sortedCount > m_lists.size()) {
        for (RunSlot& slot : m_lists) slot.priority = slot.schedule->m_slotPriority = slot.schedule->m_priority;
        std::sort(m_lists.begin(), m_lists.end(), RunsLater);
    } else if (m_sortedCount < m_lists.size()) {
        auto mid = m_lists.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
        std::sort(mid, m_lists.end(), RunsLater);
        m_mergeSpare.clear();
        m_mergeSpare.reserve(m_lists.size());
        std::merge(std::make_move_iterator(m_lists.begin()), std::make_move_iterator(mid),
                   std::make_move_iterator(mid), std::make_move_iterator(m_lists.end()),
                   std::back_inserter(m_mergeSpare), RunsLater);
        m_lists.swap(m_mergeSpare);
        m_mergeSpare.clear();
    }
    m_sortedCount = m_lists.size();
    m_priorityChanged = false;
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
    // Schedules appended during the run sit beyond the start index.
    for (m_runLen = static_cast<int32_t>(m_lists.size()) - 1; m_runLen >= 0; --m_runLen) {
        // The schedules live apart from the list: fetch a few ahead.
        if (m_runLen >= 8) __builtin_prefetch(m_lists[static_cast<size_t>(m_runLen - 8)].schedule);
        m_runSchedule = m_lists[static_cast<size_t>(m_runLen)].schedule;
        if (!m_runSchedule->m_pasued && !m_runSchedule->isDirty) m_runSchedule->Update(dlt);
    }
    if (m_isRemoveDirty > 0) {
        for (size_t i = m_removeLists.size(); i-- > 0;) {
            m_runSchedule = m_removeLists[i];
            auto it = m_Alls.find(m_runSchedule->m_target);
            if (it == m_Alls.end()) continue;
            m_runLists = &it->second;
            auto inTarget = std::find(m_runLists->begin(), m_runLists->end(), m_runSchedule);
            if (inTarget != m_runLists->end()) m_runLists->erase(inTarget);
            if (m_runLists->empty()) m_Alls.erase(it);
            m_runLists = nullptr;
        }
        // Each marked schedule is found by its sort key (or, when added
        // during this run, in the unsorted tail) and destroyed; then one
        // pass closes the gaps, keeping the order of the rest.
        auto sortedEnd = m_lists.begin() + static_cast<std::ptrdiff_t>(m_sortedCount);
        for (RZBasicSchedule* marked : m_removeLists) {
            RunSlot key{marked->m_slotPriority, marked->m_id, nullptr};
            auto slot = std::lower_bound(m_lists.begin(), sortedEnd, key, RunsLater);
            if (slot == sortedEnd || slot->schedule != marked) {
                slot = std::find_if(m_lists.begin(), m_lists.end(),
                                    [marked](const RunSlot& r) { return r.schedule == marked; });
                if (slot == m_lists.end()) continue;
            }
            Release(slot->schedule);
            slot->schedule = nullptr;
        }
        size_t kept = 0, keptSorted = 0;
        for (size_t r = 0; r < m_lists.size(); ++r) {
            if (!m_lists[r].schedule) continue;
            if (r < m_sortedCount) ++keptSorted;
            if (kept != r) m_lists[kept] = std::move(m_lists[r]);
            ++kept;
        }
        m_lists.erase(m_lists.begin() + static_cast<std::ptrdiff_t>(kept), m_lists.end());
        m_sortedCount = keptSorted;
        m_removeLists.clear();
        m_isRemoveDirty = 0;
        m_runSchedule = nullptr;
    }
}

}  // namespace escape
