#pragma once
// The scheduler: per-frame entries, timers and render schedules registered
// under an owner object (the target), run once per frame by the director in
// ascending priority number. Removal is lazy: a marked schedule is not called
// again, and the lists change in one removal pass at the end of Update(), so
// callbacks may add, pause and remove schedules, their own included.
//
// Schedules of equal priority run in the order they were added.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/core/rz_delegate.h"

namespace escape {

using RZLoopHandler = RZDelegate<void(float dlt)>;

enum class RZScheduleType : int32_t { SCHEDULE = 0, TIMER = 1, RENDER = 2 };

class RZSchedule;

class RZBasicSchedule {
public:
    RZBasicSchedule(RZLoopHandler handler, const void* target, RZScheduleType type, int32_t priority, bool pasued);
    virtual ~RZBasicSchedule() = default;

    void Destroy();
    virtual void Update(float dlt);

    // The run's serial-number counter (the first schedule of a run gets 1).
    static int32_t Schedule_ID();

    int32_t ID() const { return m_id; }
    bool pasued() const { return m_pasued; }
    void set_pasued(bool value);
    int32_t priority() const { return m_priority; }
    // Does not re-sort the running order (the next sort takes it into account).
    void set_priority(int32_t value);
    const RZLoopHandler& loopHandler() const { return m_loopHandler; }
    RZScheduleType type() const { return m_scheduleType; }
    const void* target() const { return m_target; }

    bool isDirty = false;

protected:
    friend class RZSchedule;
    RZScheduleType m_scheduleType;
    const void* m_target;
    RZLoopHandler m_loopHandler;
    int32_t m_priority;
    bool m_pasued;
    int32_t m_id;
    RZSchedule* m_owner = nullptr;  // the scheduler holding it
    int32_t m_slotPriority = 0;     // the priority it is sorted under in the running order
    bool m_pending = false;         // added since the running order was last brought up to date
};

class RZScheduleEntry : public RZBasicSchedule {
public:
    RZScheduleEntry(RZLoopHandler handler, const void* target, int32_t priority, bool pasued)
        : RZBasicSchedule(handler, target, RZScheduleType::SCHEDULE, priority, pasued) {}
};

class RZScheduleRender : public RZBasicSchedule {
public:
    static constexpr int32_t RENDER_PRIORITY = 5000;
    RZScheduleRender(RZLoopHandler handler, const void* target, bool pasued)
        : RZBasicSchedule(handler, target, RZScheduleType::RENDER, RENDER_PRIORITY, pasued) {}
};

// A timer's clock and counters. While the timer is in the running order they
// live in its slot there, next to the handler, so the frame's run reads the
// order front to back instead of reaching each schedule through a pointer.
struct RZTimerClock {
    float interval = 0;
    float delay = 0;
    int32_t repeat = 0;
    float elapsed = 0;
    int32_t timerExecuted = 0;
    bool useDelay = false;
    bool forever = false;
};

class RZScheduleTimer : public RZBasicSchedule {
public:
    RZScheduleTimer(RZLoopHandler handler, const void* target, bool pasued, float interval, float delay, int32_t repeat,
                    int32_t priority);
    void ResetTimer(bool pasued, float interval, float delay, int32_t repeat, int32_t priority);
    // Timers call their handler with 0, never with the frame time.
    void Update(float dlt) override;

    float Interval() const { return Clock().interval; }
    float Delay() const { return Clock().delay; }
    int32_t Repeat() const { return Clock().repeat; }
    float Elapsed() const { return Clock().elapsed; }
    int32_t TimerExecuted() const { return Clock().timerExecuted; }

private:
    friend class RZSchedule;
    // The clock in the running order's slot, or this copy while the timer
    // waits to join the order.
    const RZTimerClock& Clock() const;
    RZTimerClock& Clock();
    RZTimerClock m_clock;
};

// For owners of schedules.
class IRZSchedule {
public:
    virtual ~IRZSchedule() = default;
    virtual std::vector<RZLoopHandler> GetScheduleList() = 0;
    virtual void RemoveAllSchedule() = 0;
};

class RZSchedule {
public:
    static constexpr int32_t DEFAULT_TIMER_PRIORITY = 1000;
    static constexpr int32_t DEFAULT_ENTRY_PRIORITY = 500;

    RZSchedule();
    ~RZSchedule();
    RZSchedule(const RZSchedule&) = delete;
    RZSchedule& operator=(const RZSchedule&) = delete;

    // The run's scheduler.
    static RZSchedule& SP();

    void AddScheduleTimer(RZLoopHandler handler, const void* target, float interval, float delay, int32_t repeat,
                          int32_t priority, bool pasued);
    void AddScheduleTimer(RZLoopHandler handler, const void* target, float interval, int32_t priority, bool pasued);
    void AddScheduleTimer(RZLoopHandler handler, const void* target, float interval, bool pasued);
    void AddScheduleEntry(RZLoopHandler handler, const void* target, int32_t priority, bool pasued);
    void AddScheduleEntry(RZLoopHandler handler, const void* target, bool pasued);
    void AddScheduleRender(RZLoopHandler handler, const void* target, bool pasued);

    void PauseShcedule(const RZLoopHandler& handler, const void* target);
    void ResumeShcedule(const RZLoopHandler& handler, const void* target);
    void RemoveSchedule(const RZLoopHandler& handler, const void* target);
    void RemoveAllSchedule(const void* target);

    void Update(float dlt);

    // Inspection, for tests and debug views.
    const RZBasicSchedule* Find(const RZLoopHandler& handler, const void* target) const;
    bool HasTarget(const void* target) const { return m_Alls.count(target) != 0; }
    size_t Count() const { return m_count; }

private:
    friend class RZBasicSchedule;
    friend class RZScheduleTimer;
    RZBasicSchedule* FindSchedule(const RZLoopHandler& handler, const void* target) const;
    void Add(RZScheduleType type, RZLoopHandler handler, const void* target, float interval, float delay,
             int32_t repeat, int32_t priority, bool pasued);
    void MarkForRemoval(RZBasicSchedule* schedule);
    void Sort();
    // The running order keeps a copy of whether a schedule is to be skipped.
    void SyncSkip(const RZBasicSchedule* schedule);

    std::unordered_map<const void*, std::vector<RZBasicSchedule*>> m_Alls;
    // The running order: one bucket per priority number, ascending, each in
    // the order of adding (ascending id). A removed schedule leaves a null
    // slot that keeps its id, so the slots stay searchable by id; a bucket is
    // compacted once enough of it is empty, so a frame with removals does not
    // walk the whole order. A slot holds what the run needs (kind, handler,
    // whether to skip it, a timer's clock), so the run reads memory in order
    // and reaches the schedule itself only when a timer finishes.
    struct RunSlot {
        RZLoopHandler handler;
        RZBasicSchedule* schedule;  // made in one of this scheduler's blocks; null once removed
        RZTimerClock clock;         // a timer's; unused by the other kinds
        int32_t id;
        bool timer;
        bool skip;  // paused, marked for removal, or removed
    };
    static RunSlot MakeSlot(RZBasicSchedule* schedule);
    RunSlot* SlotOf(const RZBasicSchedule* schedule) const;
    void RunTimer(RunSlot& slot, float dlt);
    struct Bucket {
        int32_t priority;
        std::vector<RunSlot> slots;
        size_t empty = 0;  // null slots
    };
    Bucket& BucketFor(int32_t priority);
    void Rebuild();
    void TakeOutOfRunningOrder(RZBasicSchedule* schedule);
    std::vector<Bucket> m_buckets;
    // Added since the running order was brought up to date; joins it at the
    // start of the next update (so schedules added while running wait a frame).
    std::vector<RZBasicSchedule*> m_pendingAdds;
    size_t m_count = 0;

    // Schedules live in blocks of this scheduler, reused newest-freed first,
    // so the schedules of one frame's run sit close together in memory.
    static constexpr size_t kBlockSize = std::max({sizeof(RZScheduleEntry), sizeof(RZScheduleRender), sizeof(RZScheduleTimer)});
    struct alignas(std::max_align_t) Block {
        unsigned char bytes[kBlockSize];
    };
    void* TakeBlock();
    void Release(RZBasicSchedule* schedule);
    std::vector<std::unique_ptr<Block[]>> m_chunks;
    std::vector<void*> m_freeBlocks;
    size_t m_blockCount = 0;
    std::vector<RZBasicSchedule*> m_removeLists;
    bool m_isSort = false;
    bool m_priorityChanged = false;  // the running order may be out of order
    int32_t m_isRemoveDirty = 0;
    bool m_inUpdate = false;  // an Update called from inside a callback is refused
};

}  // namespace escape
