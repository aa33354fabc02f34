// The frame of a synthetic busy level, run headless: the framework's own
// per-frame work and the whole frame (p50 and p99 over every frame measured),
// and heap allocations per steady-state frame, with the allocations of an
// empty run's frame as the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/frame/busy_level.h"
#include "bench/support/alloc_counter.h"
#include "bench/support/summary.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace {

using Clock = std::chrono::steady_clock;
using escape::bench::AllocationCount;

constexpr int kWarmUpFrames = 300;  // five seconds of game time: every machine has changed state
constexpr int kMeasuredFrames = 3000;

// Takes the vector by value because nth_element reorders it. The index is rounded down, with no
// interpolation: for 3000 frames, p50 is the element at sorted position 1499 and p99 the one at
// 2969 (0.99 * 2999 = 2969.01). An empty vector gives 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    size_t at = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

// Allocations per steady frame of a run with no objects at all.
double EmptyRunAllocationsPerFrame() {
    // This run is destroyed on return, so it is gone before BusyLevel builds its own.
    escape::RunContext run;
    for (int i = 0; i < kWarmUpFrames; ++i) run.Step();
    std::uint64_t before = AllocationCount();
    for (int i = 0; i < kMeasuredFrames; ++i) run.Step();
    return static_cast<double>(AllocationCount() - before) / kMeasuredFrames;
}

void EmptyRun(benchmark::State& state) {
    escape::RunContext run;
    for (int i = 0; i < kWarmUpFrames; ++i) run.Step();
    std::uint64_t before = AllocationCount();
    for (auto _ : state) run.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

void BusyLevel(benchmark::State& state) {
    // Measured first, while the level does not exist yet, so none of the level's allocations can
    // enter the baseline.
    double baseline = EmptyRunAllocationsPerFrame();
    escape::LogCapture quiet;  // the level's start-up notes are not figures
    escape::bench::BusyLevel level;
    for (int i = 0; i < kWarmUpFrames; ++i) level.Step();

    std::vector<double> frames, framework;
    // Room for every measured frame is taken up front. A push_back that had to grow inside the
    // loop would allocate between two steps, and the level's hooks would charge that to phase 0.
    frames.reserve(kMeasuredFrames);
    framework.reserve(kMeasuredFrames);
    std::uint64_t frameAllocations = 0, frameworkAllocations = 0;
    std::uint64_t changesBefore = level.MachineStateChanges();
    // A copy, not a reference: the level goes on adding to its own vector, and the warm-up totals
    // are subtracted after the loop.
    std::vector<std::uint64_t> phasesBefore = level.PhaseAllocations();
    for (auto _ : state) {
        // The counter is read outside the two clock readings, so its cost is not part of the frame
        // time.
        std::uint64_t before = AllocationCount();
        auto start = Clock::now();
        escape::bench::FrameworkShare share = level.Step();
        auto end = Clock::now();
        frameAllocations += AllocationCount() - before;
        frameworkAllocations += share.allocations;
        frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        framework.push_back(std::chrono::duration<double, std::micro>(share.time).count());
    }
    double n = static_cast<double>(frames.size());
    state.counters["frame_p50_us"] = Percentile(frames, 0.5);
    state.counters["frame_p99_us"] = Percentile(frames, 0.99);
    state.counters["framework_p50_us"] = Percentile(framework, 0.5);
    state.counters["framework_p99_us"] = Percentile(framework, 0.99);
    state.counters["frame_allocs"] = static_cast<double>(frameAllocations) / n;
    state.counters["empty_run_allocs"] = baseline;
    state.counters["level_allocs"] = static_cast<double>(frameAllocations) / n - baseline;
    state.counters["framework_allocs"] = static_cast<double>(frameworkAllocations) / n;
    state.counters["objects"] = static_cast<double>(level.ObjectCount());
    state.counters["machine_state_changes_per_frame"] =
        static_cast<double>(level.MachineStateChanges() - changesBefore) / n;
    for (size_t p = 0; p < phasesBefore.size(); ++p) {
        double per = static_cast<double>(level.PhaseAllocations()[p] - phasesBefore[p]) / n;
        // A phase that allocated nothing gets no counter, and the isnan test in Summarise then
        // leaves out its line.
        if (per > 0) state.counters["phase" + std::to_string(p) + "_allocs"] = per;
    }
}

void Summarise(const escape::bench::Results& r) {
    using namespace escape::bench;
    // Has to match the name the benchmark library reports, which appends the fixed iteration
    // count: Frame/BusyLevel/iterations:3000. Changing the registered name or dropping Iterations
    // in main would break the lookups below.
    const std::string busy = "Frame/BusyLevel/iterations:" + std::to_string(kMeasuredFrames);
    PrintHeading("Busy level: 500 objects, 100 machines, 200 schedules, 100 listeners on 20 tags, 50 events a frame");
    PrintFigure("scene objects in the run", r.Counter(busy, "objects"), "");
    PrintFigure("framework per frame: p50", r.Counter(busy, "framework_p50_us"), "us");
    PrintFigure("framework per frame: p99", r.Counter(busy, "framework_p99_us"), "us");
    PrintFigure("whole frame: p50", r.Counter(busy, "frame_p50_us"), "us");
    PrintFigure("whole frame: p99", r.Counter(busy, "frame_p99_us"), "us");
    // A ratio of two medians, not the median of the per-frame ratios; the two medians may come
    // from different frames.
    PrintFigure("framework share of the frame (p50)",
                100 * r.Counter(busy, "framework_p50_us") / r.Counter(busy, "frame_p50_us"), "%");
    // One frame at 60 Hz is 16667 us, so a p50 of 500 us would print as about 3%.
    PrintFigure("whole frame p50 against a 16.7 ms (60 Hz) budget",
                100 * r.Counter(busy, "frame_p50_us") / 16667, "%");
    PrintFigure("empty run: allocations per frame (baseline)", r.Counter(busy, "empty_run_allocs"), "");
    PrintFigure("whole frame: allocations per frame", r.Counter(busy, "frame_allocs"), "");
    PrintFigure("whole frame less the empty run: allocations per frame", r.Counter(busy, "level_allocs"), "");
    PrintFigure("machine state changes per frame", r.Counter(busy, "machine_state_changes_per_frame"), "");
    // The position in this list is the phase number in the counter's name, so phase5_allocs prints
    // as updates. The order must follow FramePhase, and a new phase needs its name in the same
    // place.
    const char* phases[] = {"scene load", "input", "start calls", "triggers", "event system", "updates",
                            "routines", "tweens", "animators", "late updates", "render", "end of frame",
                            "destructions"};
    for (size_t p = 0; p < std::size(phases); ++p) {
        double a = r.Counter(busy, "phase" + std::to_string(p) + "_allocs");
        if (!std::isnan(a)) PrintFigure(std::string("  of which in the ") + phases[p] + " phase", a, "");
    }
    // The only figure here held to a target, which is zero.
    PrintTarget("framework: allocations per steady frame", r.Counter(busy, "framework_allocs"), "", true, 0);
}

}  // namespace

int main(int argc, char** argv) {
    // With no iteration count given, the library picks one and may call EmptyRun several times,
    // repeating its warm-up on a new run each time.
    benchmark::RegisterBenchmark("Frame/EmptyRun", EmptyRun)->Unit(benchmark::kMicrosecond);
    // The count is fixed so that the percentiles rest on a known number of frames, the reserved
    // vectors are large enough and the name Summarise looks up stays predictable.
    benchmark::RegisterBenchmark("Frame/BusyLevel", BusyLevel)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
    return escape::bench::RunAndSummarise(argc, argv, Summarise);
}
