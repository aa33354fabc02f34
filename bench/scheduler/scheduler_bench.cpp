// The scheduler under a steady load: N per-frame entries and N forever timers
// spread over 8 priorities; each frame 1% of the schedules change (half of
// them removed, as many added) before the update; 600 frames of 1/60 s. The
// per-update p50 and p99 are taken over every update of the run, against a
// plain vector of std::function per priority doing the same work (the floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/summary.h"
#include "engine/core/run.h"
#include "game/core/rz_schedule.h"

namespace {

using escape::RZLoopHandler;
using escape::RZSchedule;
using Clock = std::chrono::steady_clock;

// Runs the same workload against two interchangeable implementations, the real scheduler and a
// baseline built from plain vectors, and prints them side by side. A pool of numbered slots owns
// the callback targets and decides which slots are live; each implementation only turns a slot
// number into an add or a remove. The churn test times just the update call with its own clock and
// publishes percentiles as counters, while the steady and empty tests use the library's timing.
// The summary then finds results by their full benchmark names, so the names and arguments
// registered in main must agree with the strings built there.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kPriorities[8] = {100, 200, 300, 400, 600, 700, 800, 900};

// One schedule's owner: the same small body for entries and timers.
struct Owner {
    double acc = 0;
    int fired = 0;
    void Tick(float dt) { acc += dt; }
    void Fire(float) { ++fired; }
};

// Deterministic pseudo-random picks.
struct Lcg {
    // The seed is fixed and each pool starts its own generator, so at a given size both
    // implementations see the same sequence of removals and additions.
    std::uint64_t s = 0x2545F4914F6CDD1Dull;
    // The state wraps modulo 2^64, and the shift keeps the upper 31 bits because the low bits of
    // such a generator repeat with short periods. The bound must not be zero, since it is the
    // divisor.
    std::uint32_t Next(std::uint32_t bound) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((s >> 33) % bound);
    }
};

// What a slot of the pool is: an entry or a timer, with its own priority and interval.
struct SlotKind {
    bool timer;
    int priority;
    float interval;
};
// Everything about a slot follows from its number, so Remove can work out again what Add
// registered without storing it. Slot 37 is odd, hence a timer; 37 / 2 = 18 and 18 % 8 = 2 give
// priority 300; 37 / 16 = 2 gives an interval of about 0.15 s. Sixteen consecutive slots cover
// every priority with both kinds, and the pattern repeats after 160.
SlotKind KindOf(size_t i) {
    return {i % 2 == 1, kPriorities[(i / 2) % 8], 0.05f + 0.05f * static_cast<float>((i / 16) % 10)};
}

// Live and free slots, so churn removes a live schedule and adds a free one.
struct Pool {
    // Sized once in the constructor and not resized afterwards: the callbacks keep raw pointers to
    // its elements, which a reallocation would leave dangling.
    std::vector<Owner> owners;
    std::vector<std::uint32_t> live;
    std::vector<std::uint32_t> spare;
    Lcg rng;

    // The first liveCount ids start live and the rest spare, so an id begins in exactly one of the
    // two lists.
    Pool(size_t liveCount, size_t spareCount) : owners(liveCount + spareCount) {
        for (std::uint32_t i = 0; i < liveCount; ++i) live.push_back(i);
        for (std::uint32_t i = static_cast<std::uint32_t>(liveCount); i < owners.size(); ++i) spare.push_back(i);
    }
    // Picks a random live id in constant time by moving the last element into the gap, so the
    // order of the list is not kept. The list must not be empty. The caller has to put the id into
    // the spare list itself.
    std::uint32_t TakeLive() {
        size_t at = rng.Next(static_cast<std::uint32_t>(live.size()));
        std::uint32_t id = live[at];
        live[at] = live.back();
        live.pop_back();
        return id;
    }
    std::uint32_t TakeSpare() {
        size_t at = rng.Next(static_cast<std::uint32_t>(spare.size()));
        std::uint32_t id = spare[at];
        spare[at] = spare.back();
        spare.pop_back();
        return id;
    }
};

// The adapter for the real scheduler. The context is declared before the schedule, so it is
// constructed first and destroyed last.
struct RZImpl {
    escape::RunContext context;
    RZSchedule schedule;
    Pool* pool = nullptr;

    void Add(std::uint32_t id) {
        Owner* o = &pool->owners[id];
        SlotKind s = KindOf(id);
        if (s.timer) {
            schedule.AddScheduleTimer(RZLoopHandler::Bind<&Owner::Fire>(o), o, s.interval, 0, -1, s.priority, false);
        } else {
            schedule.AddScheduleEntry(RZLoopHandler::Bind<&Owner::Tick>(o), o, s.priority, false);
        }
    }
    // The handler is bound to the same member function and owner as in Add; the kind recomputed
    // from the id selects between the two.
    void Remove(std::uint32_t id) {
        Owner* o = &pool->owners[id];
        if (KindOf(id).timer)
            schedule.RemoveSchedule(RZLoopHandler::Bind<&Owner::Fire>(o), o);
        else
            schedule.RemoveSchedule(RZLoopHandler::Bind<&Owner::Tick>(o), o);
    }
    void Update(float dt) { schedule.Update(dt); }
};

// The floor: one vector of std::function per priority (priorities ascending),
// a new schedule appended to its priority's vector, so nothing is ever sorted;
// removals flagged and swept once per update from the vectors that had any;
// timers keep their own clock.
struct FunctionVectorImpl {
    struct Item {
        std::uint32_t id;
        std::function<void(float)> fn;
    };
    struct Bucket {
        int priority;
        std::vector<Item> items;
        bool sweep = false;
    };
    struct TimerState {
        float interval;
        float elapsed = 0;
    };
    // Kept sorted by ascending priority, which both the binary search and the calling order in
    // Update depend on.
    std::vector<Bucket> buckets;
    std::vector<TimerState> timers;
    std::vector<char> dead;  // by slot id, until the sweep
    // Set along with the flag of the bucket concerned, so an update without removals skips the
    // sweep altogether, and one with removals visits only the buckets that had them.
    bool sweep = false;
    Pool* pool = nullptr;

    void Add(std::uint32_t id) {
        // Both tables grow to the full pool size on the first Add and then stay put. Timer
        // callbacks capture pointers into the timer table, so growing it step by step would
        // invalidate them.
        if (timers.size() < pool->owners.size()) {
            timers.resize(pool->owners.size(), TimerState{0});
            dead.resize(pool->owners.size(), 0);
        }
        Owner* o = &pool->owners[id];
        SlotKind s = KindOf(id);
        std::function<void(float)> fn;
        if (s.timer) {
            // A reused slot starts again with zero elapsed time. The pointer stays good because
            // the table no longer grows.
            TimerState* t = &timers[id];
            *t = TimerState{s.interval};
            fn = [o, t](float dt) {
                t->elapsed += dt;
                // A timer fires at most once per update, and time beyond the interval is dropped
                // rather than carried into the next round.
                if (t->elapsed >= t->interval) {
                    t->elapsed = 0;
                    o->Fire(0);
                }
            };
        } else {
            fn = [o](float dt) { o->Tick(dt); };
        }
        auto b = BucketOf(s.priority);
        // The search gives either the matching bucket or the place where it belongs, so inserting
        // there keeps the order. Insertion may move the buckets, hence the iterator is taken anew
        // from its result.
        if (b == buckets.end() || b->priority != s.priority) b = buckets.insert(b, Bucket{s.priority, {}});
        b->items.push_back({id, std::move(fn)});
    }
    // Only marks the slot; the item stays in its bucket until the next Update. The id must have
    // been added before, because the bucket is used without checking that it was found. It must
    // not be added again before that update, or the mark would silence and sweep the new item too.
    void Remove(std::uint32_t id) {
        dead[id] = 1;
        BucketOf(KindOf(id).priority)->sweep = true;
        sweep = true;
    }
    std::vector<Bucket>::iterator BucketOf(int priority) {
        return std::lower_bound(buckets.begin(), buckets.end(), priority,
                                [](const Bucket& bk, int p) { return bk.priority < p; });
    }
    // Runs the callbacks first and erases afterwards. Items flagged before the update are skipped
    // in the first pass, so a removed schedule is not called even though it is still stored.
    void Update(float dt) {
        for (Bucket& b : buckets)
            for (Item& item : b.items)
                if (!dead[item.id]) item.fn(dt);
        if (!sweep) return;
        for (Bucket& b : buckets) {
            if (!b.sweep) continue;
            // The predicate also clears the mark of each item it drops, which makes the id usable
            // again. This works because each item is tested once and an id has at most one item.
            std::erase_if(b.items, [this](const Item& i) {
                if (!dead[i.id]) return false;
                dead[i.id] = 0;
                return true;
            });
            b.sweep = false;
        }
        sweep = false;
    }
};

// Takes the value at the truncated rank without interpolating: for 600 samples the 0.99 quantile
// is 0.99 * 599 = 593.01, so index 593 of the sorted order. Only a partial sort is done, which
// reorders the caller's vector but not its contents, so further quantiles can be taken from it. An
// empty vector gives 0.
double Percentile(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    size_t at = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

// Expects an Impl with a pool pointer, Add, Remove and Update. Removals, additions and list upkeep
// happen outside the clocked section, so they count towards the library's own time for an
// iteration but not towards the percentiles.
template <class Impl>
void Load(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    const size_t total = 2 * n;  // entries and timers
    // With n = 10,000 there are 20,000 schedules, so 100 are removed and 100 added per frame, 200
    // changes or 1%. At n = 100 it is one of each.
    const size_t perFrame = std::max<size_t>(1, total / 200);  // removed, and as many added: 1% changed
    // The pool is declared before the implementation and so outlives it, along with the owners the
    // callbacks point to. The spare slots cover a frame's additions with perFrame + 1 left over.
    Pool pool(total, perFrame * 2 + 1);
    auto impl = std::make_unique<Impl>();
    impl->pool = &pool;
    for (std::uint32_t id : pool.live) impl->Add(id);
    // Whatever the first update has to do after the bulk of additions stays out of the samples.
    impl->Update(kDt);  // one update before the measured frames

    std::vector<double> updates;
    std::vector<std::uint32_t> removed(perFrame);
    escape::bench::AllocationScope allocations;
    std::uint64_t updateAllocations = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < frames; ++frame) {
            for (size_t i = 0; i < perFrame; ++i) {
                removed[i] = pool.TakeLive();
                impl->Remove(removed[i]);
            }
            for (size_t i = 0; i < perFrame; ++i) {
                std::uint32_t id = pool.TakeSpare();
                impl->Add(id);
                pool.live.push_back(id);
            }
            // Removed ids become spare only after the frame's additions, so no id is removed and
            // added again before an update. The baseline's removal marks rely on this. Both lists
            // are now back to their starting sizes.
            for (std::uint32_t id : removed) pool.spare.push_back(id);
            // Counted separately from the scope above, which also takes in the churn and the
            // growth of the sample vector.
            std::uint64_t before = escape::bench::AllocationCount();
            auto start = Clock::now();
            impl->Update(kDt);
            auto end = Clock::now();
            updateAllocations += escape::bench::AllocationCount() - before;
            updates.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    double measured = static_cast<double>(updates.size());
    double p50 = Percentile(updates, 0.50);
    double p99 = Percentile(updates, 0.99);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["p99_over_p50"] = p50 > 0 ? p99 / p50 : 0;
    state.counters["update_allocs_per_frame"] = static_cast<double>(updateAllocations) / measured;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / measured;
}

// An update with nothing scheduled.
void EmptyUpdate(benchmark::State& state) {
    escape::RunContext context;
    RZSchedule schedule;
    escape::bench::AllocationScope allocations;
    for (auto _ : state) schedule.Update(kDt);
    state.counters["allocs_per_op"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// An update of 10,000 entries and 10,000 timers with no changes at all.
template <class Impl>
void SteadyUpdate(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    // No spare slots are needed because nothing is taken from the pool here.
    Pool pool(2 * n, 0);
    auto impl = std::make_unique<Impl>();
    impl->pool = &pool;
    for (std::uint32_t id : pool.live) impl->Add(id);
    impl->Update(kDt);
    escape::bench::AllocationScope allocations;
    for (auto _ : state) impl->Update(kDt);
    state.counters["allocs_per_op"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// Shared by main and the summary, so every size registered is also looked up.
constexpr int kSizes[] = {100, 1000, 10000, 100000};

void Summarise(const escape::bench::Results& r) {
    using namespace escape::bench;
    PrintHeading(
        "Scheduler: per update under 1% churn (entries + as many timers; [lowest .. highest] over the repetitions)");
    for (int n : kSizes) {
        // These suffixes reproduce the names the library builds from the arguments, the argument
        // names and the explicit iteration and repetition counts. A name that does not match
        // yields NaN and is shown as not measured.
        std::string frames = n >= 100000 ? "/frames:60/iterations:1/repeats:1" : "/frames:600";
        std::string own = "Load/RZSchedule/" + std::to_string(n) + frames;
        std::string floor = "Load/std::function vector/" + std::to_string(n) + frames;
        std::string label = std::to_string(n) + " entries + " + std::to_string(n) + " timers";
        PrintFigure(label + ": p50", r.Counter(own, "p50_us"), "us", r.CounterRange(own, "p50_us"));
        PrintFigure(label + ": p99", r.Counter(own, "p99_us"), "us", r.CounterRange(own, "p99_us"));
        PrintFigure(label + ": floor p50", r.Counter(floor, "p50_us"), "us", r.CounterRange(floor, "p50_us"));
        PrintFigure(label + ": floor p99", r.Counter(floor, "p99_us"), "us", r.CounterRange(floor, "p99_us"));
        PrintFigure(label + ": p50 RZSchedule / floor", r.Counter(own, "p50_us") / r.Counter(floor, "p50_us"), "x",
                    Ratio(r.CounterRange(own, "p50_us"), r.CounterRange(floor, "p50_us")));
        PrintFigure(label + ": p99 RZSchedule / floor", r.Counter(own, "p99_us") / r.Counter(floor, "p99_us"), "x",
                    Ratio(r.CounterRange(own, "p99_us"), r.CounterRange(floor, "p99_us")));
        PrintTarget(label + ": p99 / p50", r.Counter(own, "p99_over_p50"), "x", true, 2.0,
                    r.CounterRange(own, "p99_over_p50"));
        PrintFigure(label + ": allocations per update", r.Counter(own, "update_allocs_per_frame"), "");
    }
    PrintHeading("Targets");
    const std::string churn = "Load/RZSchedule/10000/frames:600", steady = "SteadyUpdate/RZSchedule/10000";
    PrintTarget("10,000 entries + 10,000 timers, 1% churn: p99 per update", r.Counter(churn, "p99_us"), "us", true, 100,
                r.CounterRange(churn, "p99_us"));
    // The stored time is in nanoseconds, so both the value and its range are scaled to
    // microseconds to match the limit.
    PrintTarget("10,000 entries + 10,000 timers, no churn: per update", r.Ns(steady) / 1000, "us", true, 100,
                r.NsRange(steady).Scaled(1e-3));
    PrintFigure("no churn, the floor: per update", r.Ns("SteadyUpdate/std::function vector/10000") / 1000, "us",
                r.NsRange("SteadyUpdate/std::function vector/10000").Scaled(1e-3));
    PrintTarget("empty update", r.Ns("EmptyUpdate/RZSchedule"), "ns", true, 1000, r.NsRange("EmptyUpdate/RZSchedule"));
    PrintTarget("allocations per steady update", r.Counter(steady, "allocs_per_op"), "", true, 0);
}

}  // namespace

int main(int argc, char** argv) {
    for (int n : kSizes) {
        // An iteration is 600 frames. At the largest size one update takes a
        // large part of a second (see bench/README.md), so it runs 60 frames, once.
        bool largest = n >= 100000;
        int frames = largest ? 60 : 600;
        for (auto* b : {benchmark::RegisterBenchmark("Load/RZSchedule", Load<RZImpl>),
                        benchmark::RegisterBenchmark("Load/std::function vector", Load<FunctionVectorImpl>)}) {
            // The empty first argument name leaves the size bare in the benchmark name while the
            // second appears as frames:600, the form the summary looks up.
            escape::bench::WithSpread(b)->Args({n, frames})->ArgNames({"", "frames"})->Unit(benchmark::kMillisecond);
            // A single repetition produces no aggregates, so this size is reported from its one
            // plain run and without a range.
            if (largest) b->Iterations(1)->Repetitions(1);
        }
    }
    for (auto* b : {benchmark::RegisterBenchmark("SteadyUpdate/RZSchedule", SteadyUpdate<RZImpl>),
                    benchmark::RegisterBenchmark("SteadyUpdate/std::function vector",
                                                 SteadyUpdate<FunctionVectorImpl>)})
        escape::bench::WithSpread(b)->Arg(10000)->Unit(benchmark::kMicrosecond);
    escape::bench::WithSpread(benchmark::RegisterBenchmark("EmptyUpdate/RZSchedule", EmptyUpdate));
    return escape::bench::RunAndSummarise(argc, argv, Summarise);
}
