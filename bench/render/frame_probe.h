#pragma once
// What the frame benchmarks measure with: both allocation counters at one
// moment, and a probe component placed just before the director's host in the
// late update, so that from the probe to the render phase is the director's
// own per-frame work.
#include <chrono>
#include <cstdint>

#include "bench/render/malloc_counter.h"
#include "bench/support/alloc_counter.h"
#include "engine/core/component.h"

namespace escape::bench {

// C++ allocations (ours) and every allocation (C libraries' included).
struct Counts {
    std::uint64_t cpp = 0, all = 0;
    static Counts Now() { return {AllocationCount(), MallocCount()}; }
    Counts operator-(const Counts& o) const { return {cpp - o.cpp, all - o.all}; }
    Counts& operator+=(const Counts& o) {
        cpp += o.cpp;
        all += o.all;
        return *this;
    }
};

// Where the probe last ran, and the director's share summed by the caller.
struct FrameworkProbe {
    Counts atProbe;
    Counts share;
    std::chrono::steady_clock::time_point probeAt;
    std::chrono::steady_clock::duration time{};
};

class ProbeComponent : public Component {
public:
    FrameworkProbe* probe = nullptr;
    void OnLateUpdate() override {
        probe->atProbe = Counts::Now();
        probe->probeAt = std::chrono::steady_clock::now();
    }
};

}  // namespace escape::bench
