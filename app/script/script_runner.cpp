/*
 * Checks script lines against the step registry and runs them in order. Both entry points share
 * CheckLine, so a script that was not checked beforehand gets the same message, only later, when
 * its bad line is reached. The first problem ends either one.
 */
#include "app/script/script_runner.h"

#include "engine/core/run.h"

namespace escape::script {

namespace {
// An included line carries its own file name, which goes with its line number.
std::string Where(const Script& script, const ScriptLine& line) {
    return (line.file.empty() ? script.file : line.file) + ":" + std::to_string(line.number) + ": ";
}

std::string CheckLine(const ScriptLine& line, const StepRegistry& registry) {
    const StepInfo* step = registry.Find(line.step);
    if (!step) return "unknown step \"" + line.step + "\"";
    int n = static_cast<int>(line.args.size());
    // A negative maxArgs lifts the upper limit; minArgs still holds.
    if (n < step->minArgs || (step->maxArgs >= 0 && n > step->maxArgs))
        return "wrong arguments for \"" + line.step + "\" (usage: " + step->usage + ")";
    if (step->check) {
        std::string problem = step->check(line);
        if (!problem.empty()) return line.step + ": " + problem + " (usage: " + step->usage + ")";
    }
    return {};
}
}  // namespace

std::string CheckScript(const Script& script, const StepRegistry& registry) {
    for (const ScriptLine& line : script.lines) {
        std::string problem = CheckLine(line, registry);
        if (!problem.empty()) return Where(script, line) + problem;
    }
    return {};
}

ScriptOutcome RunScript(const Script& script, const StepRegistry& registry, RunContext& run, ScriptHost host) {
    StepContext ctx(run, std::move(host), registry.ScreenPointFinders());
    for (size_t index = 0; index < script.lines.size(); ++index) {
        const ScriptLine& line = script.lines[index];
        std::string problem = CheckLine(line, registry);
        if (problem.empty()) {
            // Observers see the state the previous step left, and are not called for a line that
            // fails its check.
            for (const StepObserver& observer : registry.StepObservers()) observer(ctx, script, index);
        }
        // Find cannot return null here, as CheckLine has just found the same name.
        if (problem.empty() && !registry.Find(line.step)->run(ctx, line))
            problem = ctx.Failure().empty() ? "the step failed" : ctx.Failure();
        if (!problem.empty()) return {false, Where(script, line) + line.text + ": " + problem, line.number};
    }
    return {};
}

}  // namespace escape::script
