#pragma once
// A synthetic busy level, run headless through the director: 500 scene
// objects (100 with a state machine, 100 with a per-frame component), 200
// schedules (100 entries over 8 priorities, 100 forever timers), 100 event
// listeners on 20 tags, 50 events raised a frame and a deferred request a
// frame. The level measures the framework's own share of each frame: the
// raises, and the director's per-frame work (event bus removal pass,
// scheduler with the deferred sweep).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core_fwd.h"

namespace escape::bench {

// The share of one frame that the framework did, as measured inside it.
struct FrameworkShare {
    std::chrono::nanoseconds time{0};
    std::uint64_t allocations = 0;
};

// The scene file of the level ({"objects": [...]}, 500 objects).
nlohmann::json BusyLevelScene();

class BusyLevel {
public:
    static constexpr int kObjects = 500;
    static constexpr int kMachines = 100;
    static constexpr int kSpinners = 100;
    static constexpr int kEntries = 100;
    static constexpr int kTimers = 100;
    static constexpr int kListeners = 100;
    static constexpr int kTags = 20;
    static constexpr int kEventsPerFrame = 50;

    BusyLevel();
    ~BusyLevel();
    BusyLevel(const BusyLevel&) = delete;
    BusyLevel& operator=(const BusyLevel&) = delete;

    RunContext& Run();
    // One whole frame; returns the framework's share of it.
    FrameworkShare Step();
    // Scene objects of the run (the director's host and canvas included).
    size_t ObjectCount() const;
    // State changes of the level's machines so far (to show they run).
    std::uint64_t MachineStateChanges() const;
    // Allocations made in each frame phase since the level was built.
    const std::vector<std::uint64_t>& PhaseAllocations() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Registers the level's classes and its launch class (idempotent).
void RegisterBusyLevelTypes();

}  // namespace escape::bench
