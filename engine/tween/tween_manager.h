/*
 * Holds the state of running tweens and the service that steps them. tweens_ owns each state and
 * byId_ indexes the same objects by id, so the two must change together; a state leaves both in
 * Compact after dead is set.
 */
#pragma once
// The run's tweens (a per-run service). It joins the frame in the tween phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/easing.h"

namespace escape {

enum class TweenProperty { LocalScale, LocalX, LocalY, LocalPosition, Position };

struct TweenState {
    uint64_t id = 0;
    Ref<Transform> target;
    TweenProperty property = TweenProperty::LocalScale;
    Vec3 from;
    Vec3 to;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
    // Counts the delay first; the delay is subtracted when the tween begins.
    double elapsed = 0;
    bool started = false;
    bool dead = false;
    // Advance skips the tween on this frame, so its first step comes on a later one.
    uint64_t createdFrame = 0;
};

class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current run's manager.
    static TweenManager& Current();

    uint64_t Start(Transform* target, TweenProperty property, Vec3 to, float duration);
    TweenState* Find(uint64_t id);
    void Kill(uint64_t id, bool complete);
    int KillTarget(const Transform* target, bool complete);
    int ActiveCount() const;

    // One frame: advances every tween by the frame's delta time.
    void Advance();

private:
    void Begin(TweenState& t);
    void Apply(TweenState& t, float eased);
    void Complete(TweenState& t);
    void Compact();

    std::vector<std::unique_ptr<TweenState>> tweens_;
    std::unordered_map<uint64_t, TweenState*> byId_;
    uint64_t nextId_ = 0;
    // Above zero while Advance runs its loop; Compact does nothing then.
    int advancing_ = 0;
};

}  // namespace escape
