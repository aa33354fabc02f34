#pragma once
// Runs a program's benchmarks with the usual console output, keeps each
// benchmark's figure (the median when repetitions are asked for, otherwise the
// last run), and then prints the figures derived from several benchmarks of
// the same run: ratios, slopes and the targets they are held against.
// Benchmarks given WithSpread() also keep the smallest and largest figure
// over their repetitions, so a derived figure can say how far it moved.
#include <map>
#include <string>

namespace benchmark::internal {
class Benchmark;
}

namespace escape::bench {

// The lowest and highest figure over the repetitions; NaN when not measured
// with repetitions.
struct Range {
    double lo;
    double hi;
    Range Scaled(double by) const { return {lo * by, hi * by}; }
};
// A ratio's range from its two figures' ranges: the lowest over the highest to
// the highest over the lowest (repetitions are not paired, so this is the widest).
Range Ratio(const Range& numerator, const Range& denominator);

struct Figure {
    double realNs = 0;  // per iteration
    double cpuNs = 0;
    std::map<std::string, double> counters;
};

class Results {
public:
    void Put(const std::string& name, Figure figure, bool isMedian);
    // The figure of a benchmark by its full name ("BM_Raise/RZEventManager/64"), or nullptr.
    const Figure* Find(const std::string& name) const;
    // Real time per iteration in ns; NaN when the benchmark did not run.
    double Ns(const std::string& name) const;
    // A counter of a benchmark; NaN when absent.
    double Counter(const std::string& name, const std::string& counter) const;
    // The spread of the same over the repetitions (see WithSpread).
    Range NsRange(const std::string& name) const;
    Range CounterRange(const std::string& name, const std::string& counter) const;

private:
    struct Slot {
        Figure figure;
        bool median = false;
        Figure min, max;
        bool spread = false;
    };
    friend class KeepingReporter;
    void PutSpread(const std::string& name, const std::string& aggregate, Figure figure);
    std::map<std::string, Slot> figures_;
};

// Prints one derived figure: "  label ........ value unit".
void PrintFigure(const std::string& label, double value, const std::string& unit);
// The same followed by its spread: "  label ........ value unit  [lo .. hi]".
void PrintFigure(const std::string& label, double value, const std::string& unit, const Range& spread);
// Prints a figure held against a target: at most `limit` (atMost) or at least it.
void PrintTarget(const std::string& label, double value, const std::string& unit, bool atMost, double limit);
// The same with its spread; the verdict goes by the median.
void PrintTarget(const std::string& label, double value, const std::string& unit, bool atMost, double limit,
                 const Range& spread);
void PrintHeading(const std::string& heading);

// Adds the "min" and "max" aggregates to a benchmark's repetitions.
benchmark::internal::Benchmark* WithSpread(benchmark::internal::Benchmark* b);

// Initialises Google Benchmark with the command line, runs the selected
// benchmarks and calls `summarise` with their figures. Returns the exit code.
int RunAndSummarise(int argc, char** argv, void (*summarise)(const Results&));

}  // namespace escape::bench
