#pragma once
// What a script step works with: the run, objects by path, taps at world and
// screen points (through the run's input, as a finger would), waiting, and a
// way to fail with a message.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/core/math.h"

namespace escape::script {

// What the program around the script provides.
struct ScriptHost {
    // Runs one whole frame (events, step, drawing); false once the run has ended
    // (the frame limit was reached or the window was closed).
    std::function<bool()> frame;
    // Writes the last frame as a PNG named `name`; false with a reason when it cannot.
    std::function<bool(const std::string& name, std::string& why)> shot;
};

// Finds where an object shows on the screen, in pixels from the bottom-left.
// The UI layer adds one for rect objects under a canvas; the default handles
// scene objects through the main camera.
using ScreenPointFinder = std::function<std::optional<Vec2>(SceneObject& object)>;

class StepContext {
public:
    StepContext(RunContext& run, ScriptHost host, const std::vector<ScreenPointFinder>& finders);

    RunContext& Run() { return run_; }

    // Runs frames; false once the run has ended.
    bool RunFrames(int count);
    // Runs frames until `seconds` of unscaled time have passed (at least one frame).
    bool WaitSeconds(double seconds);

    // An active object by path ("Room/Door"), or nullptr.
    SceneObject* Find(std::string_view path) const;
    // Any object by path, active or not (for messages that say which).
    SceneObject* FindAny(std::string_view path) const;
    // Where the object shows on the screen, if any finder knows.
    std::optional<Vec2> ScreenPointOf(SceneObject& object) const;
    // Where a world point shows through the main camera, if there is one.
    std::optional<Vec2> ScreenPointOfWorld(Vec3 world) const;

    // A touch of finger 0 down and up at a screen point: down, a frame, up, a frame.
    bool TapScreen(Vec2 screen);
    bool TapWorld(Vec3 world);
    // Taps the screen point of the object at `path`; fails when it is missing,
    // inactive or has no screen point.
    bool TapObject(std::string_view path);

    bool SaveShot(const std::string& name);

    // Records why the step failed; always returns false, for `return ctx.Fail(...)`.
    bool Fail(std::string message);
    const std::string& Failure() const { return failure_; }
    bool RunEnded() const { return ended_; }

private:
    RunContext& run_;
    ScriptHost host_;
    const std::vector<ScreenPointFinder>& finders_;
    std::string failure_;
    bool ended_ = false;
};

}  // namespace escape::script
