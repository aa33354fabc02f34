#pragma once
// Playthrough scripts in tests: every step the game's scripts may use, and a
// script played against a run, one frame of the caller's per frame.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/script/step_registry.h"

namespace escape::testing {

// Every step the game's scripts may use.
inline void RegisterPlaySteps(script::StepRegistry& steps) { script::RegisterAllSteps(steps); }

// The problem the check finds in `text` before it runs ("" when none).
inline std::string ScriptProblem(const std::string& text, const std::string& name, const script::StepRegistry& steps) {
    script::Script s = script::SplitScript(text, name);
    if (std::string problem = script::ExpandIncludes(s); !problem.empty()) return problem;
    return script::CheckScript(s, steps);
}

// Reads `text` with its includes, checks it (a failed check is the outcome) and plays it on `run`; `frame` runs one frame.
inline script::ScriptOutcome PlayScript(const std::string& text, const std::string& name,
                                        const script::StepRegistry& steps, RunContext& run,
                                        const std::function<void()>& frame) {
    script::Script s = script::SplitScript(text, name);
    std::string problem = script::ExpandIncludes(s);
    if (problem.empty()) problem = script::CheckScript(s, steps);
    if (!problem.empty()) return {false, problem, 0};
    script::ScriptHost host;
    host.frame = [&frame] {
        frame();
        return true;
    };
    return script::RunScript(s, steps, run, host);
}

// A row of a table of script steps: the script, and the part of the failure
// message it must end with ("" when it passes).
struct StepCase {
    const char* name;
    const char* script;
    const char* failure;
};
inline void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// The outcome is what the row says: a pass, or a failure saying `failure`.
inline void ExpectOutcome(const script::ScriptOutcome& outcome, const StepCase& c) {
    if (std::string(c.failure).empty()) {
        EXPECT_TRUE(outcome.ok) << outcome.message;
    } else {
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.message.find(c.failure), std::string::npos) << outcome.message;
    }
}

}  // namespace escape::testing
