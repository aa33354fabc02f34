#pragma once
// What every fuzz target shares: a quiet log (the readers log every bad
// input), and a check that stops the run with the input kept as a finding.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace escape::fuzz {

inline void QuietLog() {
    static const bool once = [] {
        Log::SetSink([](const LogLine&) {});
        return true;
    }();
    (void)once;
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
