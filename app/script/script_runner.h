#pragma once
// Checks a script against the registered steps, then carries it out step by
// step. A failed step ends the script with "file:line: step: what was found".
#include <string>

#include "engine/core/core_fwd.h"

#include "app/script/script.h"
#include "app/script/step_registry.h"

namespace escape::script {

struct ScriptOutcome {
    bool ok = true;
    std::string message;  // why it failed
    int failedLine = 0;
};

// The first problem of a script before it runs (an unknown step, wrong
// arguments) as "file:line: ...", or "" when every line is well formed.
std::string CheckScript(const Script& script, const StepRegistry& registry);

// Runs every line in order. Check first: an unchecked bad line fails here.
ScriptOutcome RunScript(const Script& script, const StepRegistry& registry, RunContext& run, ScriptHost host);

}  // namespace escape::script
