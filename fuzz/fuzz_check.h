#pragma once
// What every fuzz target shares: a quiet log (the readers log every bad
// input), a run over the shipped assets, and a check that stops the run with
// the input kept as a finding.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape::fuzz {

// A run over the shipped assets, with the data folder of the target `name`.
inline RunOptions AssetRunOptions(std::string_view name) {
    RunOptions o;
    o.assetsDir = ESCAPE_ASSETS_DIR;
    o.dataDir = "/tmp/escape-fuzz-" + std::string(name);
    return o;
}

inline void QuietLog() {
    static const bool once = [] {
        Log::SetSink([](const LogLine&) {});
        return true;
    }();
    (void)once;
}

// With ESCAPE_FUZZ_VERBOSE set (running a target on a few inputs by hand), what became of each.
inline void Explain(std::string_view what) {
    static const bool verbose = std::getenv("ESCAPE_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
}

[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace escape::fuzz

#define FUZZ_CHECK(cond, detail) \
    do {                         \
        if (!(cond)) ::escape::fuzz::Fail(#cond, (detail)); \
    } while (0)
