#pragma once
// Scale and position tweens on transforms, advanced once a frame (after the
// routines) by the run's tween manager. A tween starts counting on the frame
// after it is made: a tween of d seconds ends d seconds of game time after
// it was started (plus its delay). The start value is taken when the delay
// is over. A tween whose target has been destroyed ends silently, without
// its completion callback.
//
//   ScaleTo(box, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
//   MoveLocalXTo(card, -165, 0.5f).SetDelay(0.05f).SetEase(Ease::OutQuart).OnComplete([] { ... });
#include <cstdint>
#include <functional>

#include "engine/core/core_fwd.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace escape {

// Names one tween; reads as inactive once the tween has ended or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Counts real time instead of game time (goes on while the game is paused).
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);

    bool IsActive() const;
    // Ends the tween; with `complete` it jumps to its end value and calls its callback.
    void Kill(bool complete = false);
    uint64_t Id() const { return id_; }

private:
    uint64_t id_ = 0;
};

// The default easing, as tween libraries customarily start a tween.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Local scale to `to`.
TweenHandle ScaleTo(Transform* target, Vec3 to, float duration);
// Local position's x to `x` (rect transforms move their anchored position alike).
TweenHandle MoveLocalXTo(Transform* target, float x, float duration);
TweenHandle MoveLocalYTo(Transform* target, float y, float duration);
// Local position to `to`.
TweenHandle MoveLocalTo(Transform* target, Vec3 to, float duration);
// World position to `to`.
TweenHandle MoveTo(Transform* target, Vec3 to, float duration);

// Kills every tween of a target; returns how many. With `complete` they jump to their end.
int KillTweensOf(const Transform* target, bool complete = false);
// Tweens alive in the current run.
int ActiveTweenCount();

}  // namespace escape
