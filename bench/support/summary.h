#pragma once
// Runs a program's benchmarks with the usual console output, keeps each
// benchmark's figure (the median when repetitions are asked for, otherwise the
// last run), and then prints the figures derived from several benchmarks of
// the same run: ratios, slopes and the targets they are held against.
#include <map>
#include <string>

namespace escape::bench {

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

private:
    struct Slot {
        Figure figure;
        bool median = false;
    };
    std::map<std::string, Slot> figures_;
};

// Prints one derived figure: "  label ........ value unit".
void PrintFigure(const std::string& label, double value, const std::string& unit);
// Prints a figure held against a target: at most `limit` (atMost) or at least it.
void PrintTarget(const std::string& label, double value, const std::string& unit, bool atMost, double limit);
void PrintHeading(const std::string& heading);

// Initialises Google Benchmark with the command line, runs the selected
// benchmarks and calls `summarise` with their figures. Returns the exit code.
int RunAndSummarise(int argc, char** argv, void (*summarise)(const Results&));

}  // namespace escape::bench
