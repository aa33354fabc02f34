#pragma once
// The run's clocks. Headless runs advance them by a fixed step.
#include <cstdint>

namespace escape {

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled seconds since the run began
    double unscaledTime = 0;      // unscaled seconds since the run began
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
};

}  // namespace escape
