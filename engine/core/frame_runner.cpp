/*
 * Drives a run frame by frame: Step cleans the time delta, advances the clocks, then walks the
 * phases in enum order, each doing its built-in work before its hooks. Start runs the start-up
 * hooks once and asks the scene loader for the first scene. The subsystems are held by reference,
 * so they must outlive the runner.
 */
#include "engine/core/frame_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/object_store.h"
#include "engine/core/preferences.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"

namespace escape {

FrameRunner::FrameRunner(double fixedStep, Time& time, Input& input, ObjectStore& objects, SceneLoader& scenes,
                         RoutineRunner& routines, Preferences& prefs)
    : fixedStep_(fixedStep),
      time_(time),
      input_(input),
      objects_(objects),
      scenes_(scenes),
      routines_(routines),
      prefs_(prefs) {}

uint64_t FrameRunner::FrameCount() const { return time_.frameCount; }

void FrameRunner::AddStartupHook(std::function<void()> hook) { startupHooks_.push_back(std::move(hook)); }

bool FrameRunner::Start(const std::string& firstScene) {
    if (!started_) {
        started_ = true;
        // The list is moved out first, so a hook that adds another cannot disturb this loop.
        auto hooks = std::move(startupHooks_);
        for (auto& hook : hooks) hook();
    }
    if (firstScene.empty()) return true;
    return scenes_.LoadScene(firstScene);
}

int FrameRunner::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    // Ids start at 1 and are shared by all phases, so removal needs the id alone.
    int id = ++nextHookId_;
    hooks_[static_cast<size_t>(phase)].push_back({id, std::move(hook)});
    return id;
}

void FrameRunner::RemovePhaseHook(int id) {
    for (auto& list : hooks_) {
        for (auto& h : list) {
            // Only the function is cleared: erasing the entry would shift the indexes RunHooks may
            // be walking.
            if (h.id == id) h.fn = nullptr;
        }
    }
}

void FrameRunner::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<size_t>(phase)];
    // The count is taken up front, so a hook added to this phase while it runs first fires next
    // frame.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].fn) {
            auto fn = list[i].fn;  // a hook may add hooks; the list may move
            fn();
        }
    }
}

void FrameRunner::RunPhase(FramePhase phase) {
    phase_ = phase;
    switch (phase) {
        case FramePhase::SceneLoad: scenes_.ApplyRequestedLoad(objects_); break;
        case FramePhase::Input: input_.BeginFrame(); break;
        case FramePhase::Start: objects_.RunStarts(); break;
        case FramePhase::Update: objects_.RunUpdates(false); break;
        case FramePhase::Routines:
            routines_.Tick(false, time_.frameCount, time_.time, time_.realtimeSinceStartup);
            break;
        case FramePhase::LateUpdate:
            objects_.RunUpdates(true);
            objects_.DeliverInputEvents(input_.FrameEvents());
            break;
        case FramePhase::EndOfFrame:
            routines_.Tick(true, time_.frameCount, time_.time, time_.realtimeSinceStartup);
            break;
        case FramePhase::Destroy:
            objects_.CompleteDestructions();
            // Saving after the destructions lets changes made during them go out in the same
            // write.
            if (prefs_.Dirty()) prefs_.Save();
            break;
        // Triggers, EventSystem, Tweens, Animators and Render consist of their hooks alone.
        default: break;
    }
    RunHooks(phase);
}

void FrameRunner::Step(double realDelta) {
    // A NaN or endless step (a broken clock, a bad time scale) would poison
    // every clock and play head that adds it up; beyond the float range it
    // cannot even be stored in the deltas.
    auto safeStep = [](double seconds) { return std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxTimeStep) : 0.0; };
    // Only a finite negative delta picks the fixed step; NaN or an infinity falls through to
    // safeStep and gives 0.
    if (std::isfinite(realDelta) && realDelta < 0) realDelta = fixedStep_;
    realDelta = safeStep(realDelta);
    // Cut again after scaling: below the cap, 0.02 s at scale 0.5 gives 0.01, and a negative scale
    // gives 0 while the unscaled clocks still run.
    const double scaledDelta = safeStep(realDelta * static_cast<double>(time_.timeScale));
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    time_.deltaTime = static_cast<float>(scaledDelta);
    time_.unscaledTime += realDelta;
    time_.time += scaledDelta;
    time_.realtimeSinceStartup += realDelta;
    routines_.SetClock(time_.frameCount, time_.time, time_.realtimeSinceStartup);
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) RunPhase(static_cast<FramePhase>(p));
}

}  // namespace escape
