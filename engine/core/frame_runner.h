#pragma once
// A run's frames: the start-up, the step that advances the clocks, and the
// frame's phases in order, each with the hooks through which the layers above
// join in. docs/lifecycle.md ("One frame") says what every phase does.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core_fwd.h"

namespace escape {

// The frame, in order. Hooks let the layers above join in the frame
// (trigger contacts, the event system, tweens, animators). Drawing is no
// phase's work: the backend draws after the step (Backend::Present).
enum class FramePhase {
    SceneLoad,
    Input,
    Start,
    Triggers,
    EventSystem,
    Update,
    Routines,
    Tweens,
    Animators,
    LateUpdate,
    Render,
    EndOfFrame,
    Destroy,
    Count
};

class FrameRunner {
public:
    // Everything a frame advances or walks; `fixedStep` is the step of Step() without an argument.
    FrameRunner(double fixedStep, Time& time, Input& input, ObjectStore& objects, SceneLoader& scenes,
                RoutineRunner& routines, Preferences& prefs);
    FrameRunner(const FrameRunner&) = delete;
    FrameRunner& operator=(const FrameRunner&) = delete;

    // Start-up hooks run once, in order, from Start() before the first scene.
    void AddStartupHook(std::function<void()> hook);
    // Runs the start-up hooks, then requests the first scene (empty: none).
    bool Start(const std::string& firstScene);
    // One frame of `realDelta` seconds (the fixed step when negative). The
    // step, and the same scaled by the time scale, is taken as 0 when it is
    // not finite (or the scaled one negative) and cut to kMaxTimeStep.
    void Step(double realDelta = -1);
    uint64_t FrameCount() const;
    FramePhase CurrentPhase() const { return phase_; }

    // `hook` runs after the phase's own work, every frame, in the order added.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // The run is ending: from now on the current phase reads Destroy.
    void EnterTeardown() { phase_ = FramePhase::Destroy; }

private:
    struct Hook {
        int id;
        std::function<void()> fn;
    };

    void RunPhase(FramePhase phase);
    void RunHooks(FramePhase phase);

    double fixedStep_;
    Time& time_;
    Input& input_;
    ObjectStore& objects_;
    SceneLoader& scenes_;
    RoutineRunner& routines_;
    Preferences& prefs_;

    FramePhase phase_ = FramePhase::SceneLoad;
    bool started_ = false;
    std::vector<std::function<void()>> startupHooks_;
    std::array<std::vector<Hook>, static_cast<size_t>(FramePhase::Count)> hooks_;
    int nextHookId_ = 0;
};

}  // namespace escape
