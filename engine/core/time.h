#pragma once
// The run's clocks. Headless runs advance them by a fixed step.
#include <cstdint>

namespace escape {

// The longest step one frame may take, in seconds. FrameRunner::Step cuts
// longer steps to it and takes non-finite ones as 0, so the clocks, the float
// deltas and everything that adds them up stay finite.
inline constexpr double kMaxTimeStep = 3600;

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
