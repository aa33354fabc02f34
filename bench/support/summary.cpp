/*
 * Captures benchmark results while they are being printed, then lets each program derive its own
 * figures and check them against targets. The reporter passes every run to the console and files
 * the useful ones by benchmark name, separately for the main figure and for the lowest and highest
 * values. Lookups return NaN for whatever was not measured, and the printing functions recognise
 * it, so a filtered run still gives a complete summary. The benchmarks have to be registered
 * before RunAndSummarise is called.
 */
#include "bench/support/summary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace escape::bench {

namespace {
// NaN passes through the arithmetic done by callers, so a ratio with one missing side also ends up
// as not measured.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Range kNoRange = {kNaN, kNaN};

// The check for an empty vector is needed because the end iterator must not be dereferenced.
double Lowest(const std::vector<double>& v) { return v.empty() ? kNaN : *std::min_element(v.begin(), v.end()); }
double Highest(const std::vector<double>& v) { return v.empty() ? kNaN : *std::max_element(v.begin(), v.end()); }
}  // namespace

// The console reporter, keeping what it prints.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    explicit KeepingReporter(Results& results) : results_(results) {}

    // Receives plain repetitions and aggregates alike. Failed runs are left out, as are aggregates
    // other than median, min and max.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            bool aggregate = run.run_type == Run::RT_Aggregate;
            bool spread = aggregate && (run.aggregate_name == "min" || run.aggregate_name == "max");
            if (aggregate && run.aggregate_name != "median" && !spread) continue;
            Figure f;
            // The multiplier is the number of units per second, so for milliseconds this is 1e9 /
            // 1e3 = 1e6, and 2.5 ms is stored as 2,500,000 ns.
            double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            f.realNs = run.GetAdjustedRealTime() * toNs;
            f.cpuNs = run.GetAdjustedCPUTime() * toNs;
            for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
            // The run name carries no aggregate suffix, so the median, min and max of one
            // benchmark meet in the same slot.
            if (spread)
                results_.PutSpread(run.run_name.str(), run.aggregate_name, std::move(f));
            else
                results_.Put(run.run_name.str(), std::move(f), aggregate);
        }
    }

private:
    Results& results_;
};

// The widest range the quotient can take for positive inputs: [10 .. 12] over [4 .. 5] gives 10 /
// 5 = 2 up to 12 / 4 = 3.
Range Ratio(const Range& numerator, const Range& denominator) {
    return {numerator.lo / denominator.hi, numerator.hi / denominator.lo};
}

// One call fills one end, yet marks the range as present, so min and max must both arrive before
// it is read. WithSpread registers them as a pair. The main figure is left alone.
void Results::PutSpread(const std::string& name, const std::string& aggregate, Figure figure) {
    Slot& slot = figures_[name];
    (aggregate == "min" ? slot.min : slot.max) = std::move(figure);
    slot.spread = true;
}

Range Results::NsRange(const std::string& name) const {
    auto it = figures_.find(name);
    if (it == figures_.end() || !it->second.spread) return kNoRange;
    return {it->second.min.realNs, it->second.max.realNs};
}

Range Results::CounterRange(const std::string& name, const std::string& counter) const {
    auto it = figures_.find(name);
    if (it == figures_.end() || !it->second.spread) return kNoRange;
    auto lo = it->second.min.counters.find(counter);
    auto hi = it->second.max.counters.find(counter);
    // A counter has to be present at both ends, otherwise there is no range.
    if (lo == it->second.min.counters.end() || hi == it->second.max.counters.end()) return kNoRange;
    return {lo->second, hi->second};
}

// The two names must stay the same as those tested in ReportRuns and PutSpread.
benchmark::internal::Benchmark* WithSpread(benchmark::internal::Benchmark* b) {
    return b->ComputeStatistics("min", Lowest)->ComputeStatistics("max", Highest);
}

// A median replaces plain results and is not replaced by them. Without a median, the last plain
// run stands.
void Results::Put(const std::string& name, Figure figure, bool isMedian) {
    Slot& slot = figures_[name];
    if (slot.median && !isMedian) return;
    slot.figure = std::move(figure);
    slot.median = isMedian;
}

const Figure* Results::Find(const std::string& name) const {
    auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second.figure;
}

double Results::Ns(const std::string& name) const {
    const Figure* f = Find(name);
    return f ? f->realNs : kNaN;
}

double Results::Counter(const std::string& name, const std::string& counter) const {
    const Figure* f = Find(name);
    if (!f) return kNaN;
    auto it = f->counters.find(counter);
    return it == f->counters.end() ? kNaN : it->second;
}

void PrintHeading(const std::string& heading) { std::printf("\n%s\n", heading.c_str()); }

void PrintFigure(const std::string& label, double value, const std::string& unit) {
    std::printf("  %-58s %12.3f %s\n", label.c_str(), value, unit.c_str());
}

void PrintFigure(const std::string& label, double value, const std::string& unit, const Range& spread) {
    // One missing end is enough to fall back to the form without a range.
    if (std::isnan(spread.lo) || std::isnan(spread.hi)) return PrintFigure(label, value, unit);
    std::printf("  %-58s %12.3f %-6s [%.3f .. %.3f]\n", label.c_str(), value, unit.c_str(), spread.lo, spread.hi);
}

void PrintTarget(const std::string& label, double value, const std::string& unit, bool atMost, double limit) {
    PrintTarget(label, value, unit, atMost, limit, kNoRange);
}

void PrintTarget(const std::string& label, double value, const std::string& unit, bool atMost, double limit,
                 const Range& spread) {
    const char* verdict = "not measured";
    // The limit itself counts as met, so 0 allocations against a limit of 0 passes. The verdict
    // depends on the value alone; the range is only printed.
    if (!std::isnan(value)) verdict = (atMost ? value <= limit : value >= limit) ? "met" : "MISSED";
    std::printf("  %-58s %12.3f %-6s (target %s %g: %s)", label.c_str(), value, unit.c_str(), atMost ? "<=" : ">=",
                limit, verdict);
    if (!std::isnan(spread.lo) && !std::isnan(spread.hi)) std::printf(" [%.3f .. %.3f]", spread.lo, spread.hi);
    std::printf("\n");
}

// Unknown arguments end the program with 1 before anything runs. Missed targets do not change the
// exit code, which is 0 once the summary is printed.
int RunAndSummarise(int argc, char** argv, void (*summarise)(const Results&)) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Results results;
    KeepingReporter reporter(results);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nDerived figures (medians of this run)\n");
    summarise(results);
    std::fflush(stdout);
    return 0;
}

}  // namespace escape::bench
