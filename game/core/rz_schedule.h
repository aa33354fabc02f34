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
#include <concepts>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/core/rz_delegate.h"
#include "game/core/rz_target_life.h"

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

// A timer's clock and counters. A forever timer without a delay (the common
// kind) keeps its elapsed time in its slot of the running order while it runs
// there (in the order, not skipped), so the frame's run moves every such time
// at once without reaching the schedule; every other timer runs from this clock.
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

    float Interval() const { return m_clock.interval; }
    float Delay() const { return m_clock.delay; }
    int32_t Repeat() const { return m_clock.repeat; }
    float Elapsed() const;
    int32_t TimerExecuted() const { return m_clock.timerExecuted; }

private:
    friend class RZSchedule;
    // Runs from its slot's elapsed time alone (forever, no delay left).
    bool RunsFromSlot() const { return m_clock.forever && !m_clock.useDelay; }
    RZTimerClock m_clock;  // but the elapsed time, while it runs from its slot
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

    // The same for a target that is an engine object or component: it is
    // watched, so that once it is gone its schedules are never called and the
    // next update drops them, with one warning naming its class (a removal
    // it missed).
    template <class T, class... Args>
        requires std::derived_from<T, Object>
    void AddScheduleTimer(RZLoopHandler handler, const T* target, Args... args) {
        Watch(target, RZTargetLife::Of(target));
        AddScheduleTimer(handler, static_cast<const void*>(target), args...);
    }
    template <class T, class... Args>
        requires std::derived_from<T, Object>
    void AddScheduleEntry(RZLoopHandler handler, const T* target, Args... args) {
        Watch(target, RZTargetLife::Of(target));
        AddScheduleEntry(handler, static_cast<const void*>(target), args...);
    }
    template <class T>
        requires std::derived_from<T, Object>
    void AddScheduleRender(RZLoopHandler handler, const T* target, bool pasued) {
        Watch(target, RZTargetLife::Of(target));
        AddScheduleRender(handler, static_cast<const void*>(target), pasued);
    }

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
    // Starts watching a target (a new object at the address of a gone one drops the old one's schedules first).
    void Watch(const void* target, RZTargetLife life);
    // Marks for removal the schedules of watched targets that are gone.
    void DropGoneTargets();
    void Sort();
    // The running order keeps a copy of whether a schedule is to be skipped.
    void SyncSkip(const RZBasicSchedule* schedule);

    std::unordered_map<const void*, std::vector<RZBasicSchedule*>> m_Alls;
    std::unordered_map<const void*, RZTargetLife> m_Lives;  // targets that are engine objects
    uint64_t m_seenDestroyed = 0;                            // objects destroyed when last looked

    // The running order: one bucket per priority number, ascending, each in
    // the order of adding (ascending id). A bucket's slots are parallel arrays,
    // so the run reads only what it needs front to back. A removed schedule
    // leaves a null slot that keeps its id, so the slots stay searchable by id;
    // a bucket is compacted once enough of it is empty, so a frame with
    // removals does not walk the whole order.
    enum SlotFlag : uint8_t {
        kTimer = 1,
        kOwnClock = 2,  // a timer that runs from its own clock (counted, or a delay left)
        kSkip = 4,      // paused, marked for removal, or removed
    };
    // A forever timer without a delay, not skipped, keeps its elapsed time in
    // its slot; everything else keeps it (if any) in its own clock.
    static bool TimeInSlot(uint8_t flags) { return (flags & (kTimer | kOwnClock | kSkip)) == kTimer; }
    struct Bucket {
        int32_t priority;
        std::vector<uint8_t> flags;
        // A slot calls its handler when its elapsed time plus the frame time
        // reaches its threshold: the interval of a timer whose time is in the
        // slot, minus infinity for an entry or a timer on its own clock (called
        // every frame), NaN for a skipped slot (never reached).
        std::vector<float> elapsed;
        std::vector<float> threshold;
        std::vector<RZLoopHandler> handlers;
        std::vector<int32_t> ids;
        std::vector<RZBasicSchedule*> schedules;  // made in one of this scheduler's blocks; null once removed
        size_t empty = 0;                         // null slots
        size_t Size() const { return ids.size(); }
    };
    struct Place {
        Bucket* bucket;
        size_t at;
    };
    // Where a schedule sits in the running order; null bucket while it waits to join.
    Place PlaceOf(const RZBasicSchedule* schedule) const;
    static uint8_t FlagsOf(const RZBasicSchedule* schedule);
    static float ThresholdOf(uint8_t flags, const RZBasicSchedule* schedule);
    static float SlotElapsedOf(uint8_t flags, const RZBasicSchedule* schedule);
    static void Append(Bucket& bucket, RZBasicSchedule* schedule);
    // A slot's new flags, with its time moved between slot and clock as they say.
    static void SetFlags(const Place& place, uint8_t flags);
    Bucket& BucketFor(int32_t priority);
    void Rebuild();
    void TakeOutOfRunningOrder(RZBasicSchedule* schedule);
    void Compact(Bucket& bucket);

    // The run goes through a bucket in groups of slots: it first moves the
    // group's times and works out which slots call their handler, without a
    // branch on the kinds, then calls those handlers back to back. A callback
    // that reaches into the group's later slots sees them as not run yet: a
    // skip is honoured before each call, a read answers the time before the
    // group, and anything else (a resume, a timer restarted) puts the later
    // slots' times back and runs the rest of the group one slot at a time.
    static constexpr size_t kGroup = 64;
    struct Group {
        Bucket* bucket = nullptr;
        size_t start = 0;
        size_t end = 0;     // one past the group's last slot
        size_t cursor = 0;  // the slot being called
        bool active = false;
        bool broken = false;   // the rest of the group runs one slot at a time
        float before[kGroup];  // the group's times before it ran
    };
    void RunBucket(Bucket& bucket, float dlt);
    void RunOne(Bucket& bucket, size_t at, float dlt);
    void RunOwnClock(Bucket& bucket, size_t at, float dlt);
    // True when the slot is later in the group being run.
    bool AheadInGroup(const Place& place) const;
    // The group's later slots back to their times before it; the rest runs one by one.
    void BreakGroup() const;
    // A timer's elapsed time, the slot's when it is there.
    float ElapsedOf(const RZScheduleTimer* timer) const;
    // Before a timer's clock is changed: its time from the slot into the clock.
    void TakeTimeFromSlot(RZScheduleTimer* timer);
    // After it changed: the slot's kind and time from the clock.
    void SyncTimerSlot(RZScheduleTimer* timer);
    mutable Group m_group;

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
