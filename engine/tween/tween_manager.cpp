/*
 * Animates transform properties over time. Start records a tween and hands back an id; handles
 * look the id up when used, so one whose tween has ended finds nothing. Advance, hooked into the
 * frame's tween phase, waits out the delay, reads the start value through Begin, then writes eased
 * values through Apply until Complete writes the end value and runs the callback. Ended tweens are
 * first marked dead; Compact removes them once no Advance is running, so its loop can go on while
 * callbacks start or kill tweens.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/run.h"
#include "engine/tween/tween.h"

namespace escape {

namespace {
// Sums of float frame steps land a hair off round durations.
constexpr double kTimeEpsilon = 1e-6;

Vec3 ReadProperty(const Transform& t, TweenProperty p) {
    switch (p) {
        case TweenProperty::LocalScale: return t.LocalScale();
        case TweenProperty::Position: return t.Position();
        default: return t.LocalPosition();
    }
}

void SetLocal(Transform& t, Vec3 p) {
    // A rect transform's local position follows its anchored position at
    // every layout, so that moves by the same amount.
    if (t.IsRect()) static_cast<RectTransform&>(t).anchoredPosition += (p - t.LocalPosition()).xy();
    // Set last, since the step above is the difference from the old position: moving x from 10 to
    // 14 adds 4 to the anchored x.
    t.SetLocalPosition(p);
}
}  // namespace

TweenManager::TweenManager() {
    RunContext::Current().Frames().AddPhaseHook(FramePhase::Tweens, [this] { Advance(); });
}

TweenManager& TweenManager::Current() { return RunContext::Current().Service<TweenManager>(); }

uint64_t TweenManager::Start(Transform* target, TweenProperty property, Vec3 to, float duration) {
    if (!target) return 0;
    auto t = std::make_unique<TweenState>();
    // Ids start at 1, leaving 0 for a tween that was never made, as with a null target above.
    t->id = ++nextId_;
    t->target = Ref<Transform>(target);
    t->property = property;
    t->to = to;
    t->duration = duration;
    t->ease = kDefaultEase;
    t->createdFrame = RunContext::Current().Frames().FrameCount();
    byId_[t->id] = t.get();
    tweens_.push_back(std::move(t));
    return nextId_;
}

TweenState* TweenManager::Find(uint64_t id) {
    auto it = byId_.find(id);
    // A dead tween awaiting Compact counts as gone, so a handle is already inactive inside its own
    // completion callback.
    return it == byId_.end() || it->second->dead ? nullptr : it->second;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->dead; }));
}

void TweenManager::Begin(TweenState& t) {
    t.started = true;
    if (Transform* target = t.target.Get()) {
        t.from = ReadProperty(*target, t.property);
        // Single-axis tweens keep the other axes where they are at each step.
        if (t.property == TweenProperty::LocalX) t.to = {t.to.x, t.from.y, t.from.z};
        if (t.property == TweenProperty::LocalY) t.to = {t.from.x, t.to.y, t.from.z};
    }
}

void TweenManager::Apply(TweenState& t, float eased) {
    Transform* target = t.target.Get();
    if (!target) return;
    Vec3 v = t.from + (t.to - t.from) * eased;
    switch (t.property) {
        case TweenProperty::LocalScale: target->SetLocalScale(v); break;
        case TweenProperty::Position: target->SetPosition(v); break;
        case TweenProperty::LocalX: {
            // The current position is read again at each step, so a Y tween or other code can move
            // the other axes meanwhile.
            Vec3 p = target->LocalPosition();
            p.x = v.x;
            SetLocal(*target, p);
            break;
        }
        case TweenProperty::LocalY: {
            Vec3 p = target->LocalPosition();
            p.y = v.y;
            SetLocal(*target, p);
            break;
        }
        case TweenProperty::LocalPosition: SetLocal(*target, v); break;
    }
}

void TweenManager::Complete(TweenState& t) {
    // Dead before the callback runs, so a Kill from inside it finds nothing and cannot complete
    // the tween twice.
    t.dead = true;
    Apply(t, 1);  // exactly the end value, whatever the curve
    if (t.onComplete) {
        // Moved to a local because the callback may kill another tween, and the Compact that
        // follows can free t.
        auto callback = std::move(t.onComplete);
        callback();
    }
}

void TweenManager::Kill(uint64_t id, bool complete) {
    TweenState* t = Find(id);
    if (!t) return;
    if (complete && t->target) {
        // A tween still in its delay has no start value yet, nor the other axes of a single-axis
        // end value.
        if (!t->started) Begin(*t);
        Complete(*t);
    } else {
        t->dead = true;
    }
    Compact();
}

int TweenManager::KillTarget(const Transform* target, bool complete) {
    // Ids are collected first because Kill can erase from tweens_ and run callbacks; an id that a
    // callback has already killed is skipped by Kill.
    std::vector<uint64_t> ids;
    for (auto& t : tweens_) {
        if (!t->dead && t->target.Get() == target) ids.push_back(t->id);
    }
    for (uint64_t id : ids) Kill(id, complete);
    return static_cast<int>(ids.size());
}

void TweenManager::Advance() {
    RunContext& run = RunContext::Current();
    const uint64_t frame = run.Frames().FrameCount();
    const Time& time = run.GetTime();
    ++advancing_;
    // Tweens started by callbacks join at the end and wait for the next frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Callbacks may grow tweens_, so the loop goes by index, and t stays valid because the
        // vector holds pointers.
        TweenState& t = *tweens_[i];
        if (t.dead || t.createdFrame == frame) continue;
        Transform* target = t.target.Get();
        if (!target || (target->Owner() && target->Owner()->IsDestroyRequested())) {
            t.dead = true;  // the target is gone: end silently
            continue;
        }
        t.elapsed += t.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
        if (!t.started) {
            if (t.elapsed + kTimeEpsilon < t.delay) continue;
            // The time past the delay counts toward the tween: with a delay of 0.05 and an elapsed
            // time of 0.064, it begins at 0.014.
            t.elapsed -= t.delay;
            Begin(t);
        }
        // A zero duration ends the tween on its first step after the delay instead of dividing by
        // zero.
        double progress = t.duration <= 0 ? 1.0 : t.elapsed / t.duration;
        if (progress + kTimeEpsilon >= 1.0) {
            Complete(t);
        } else {
            Apply(t, EaseValue(t.ease, static_cast<float>(progress)));
        }
    }
    --advancing_;
    Compact();
}

void TweenManager::Compact() {
    if (advancing_ > 0) return;
    for (auto& t : tweens_) {
        if (t->dead) byId_.erase(t->id);
    }
    std::erase_if(tweens_, [](auto& t) { return t->dead; });
}

// --- Handles and the calls screens make ---------------------------------------

namespace {
// Null with no run, no manager or an ended tween, which turns the handle's setters into no-ops.
TweenState* StateOf(uint64_t id) {
    RunContext* run = RunContext::CurrentOrNull();
    if (!run || id == 0) return nullptr;
    TweenManager* m = run->FindService<TweenManager>();
    return m ? m->Find(id) : nullptr;
}
TweenHandle Make(Transform* target, TweenProperty p, Vec3 to, float duration) {
    return TweenHandle(TweenManager::Current().Start(target, p, to, duration));
}
}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The delay is read only until the tween has started; later changes have no effect.
    if (TweenState* t = StateOf(id_)) t->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* t = StateOf(id_)) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenState* t = StateOf(id_)) t->onComplete = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (TweenState* t = StateOf(id_)) t->ignoreTimeScale = ignore;
    return *this;
}
bool TweenHandle::IsActive() const { return StateOf(id_) != nullptr; }
void TweenHandle::Kill(bool complete) {
    if (StateOf(id_)) TweenManager::Current().Kill(id_, complete);
}

TweenHandle ScaleTo(Transform* target, Vec3 to, float duration) {
    return Make(target, TweenProperty::LocalScale, to, duration);
}
TweenHandle MoveLocalXTo(Transform* target, float x, float duration) {
    // The zeros are placeholders: Begin replaces them with the start position's y and z.
    return Make(target, TweenProperty::LocalX, {x, 0, 0}, duration);
}
TweenHandle MoveLocalYTo(Transform* target, float y, float duration) {
    return Make(target, TweenProperty::LocalY, {0, y, 0}, duration);
}
TweenHandle MoveLocalTo(Transform* target, Vec3 to, float duration) {
    return Make(target, TweenProperty::LocalPosition, to, duration);
}
TweenHandle MoveTo(Transform* target, Vec3 to, float duration) {
    return Make(target, TweenProperty::Position, to, duration);
}

int KillTweensOf(const Transform* target, bool complete) {
    RunContext* run = RunContext::CurrentOrNull();
    TweenManager* m = run ? run->FindService<TweenManager>() : nullptr;
    return m ? m->KillTarget(target, complete) : 0;
}

int ActiveTweenCount() {
    RunContext* run = RunContext::CurrentOrNull();
    TweenManager* m = run ? run->FindService<TweenManager>() : nullptr;
    return m ? m->ActiveCount() : 0;
}

}  // namespace escape
