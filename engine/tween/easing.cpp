/*
 * Evaluates easing curves as plain polynomials on clamped progress, so they start at 0 and end at
 * 1; the back curves leave that range in between.
 */
#include "engine/tween/easing.h"

#include "engine/core/math.h"

namespace escape {

namespace {
// The usual overshoot of the "back" curves (about 10 %).
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Both halves meet at 0.5: 2 * 0.25 on the left, 1 - 2 * 0.25 on the right.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = 1 - t;
            return 1 - 8 * u * u * u * u;
        }
        // Dips below zero first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        case Ease::InBack: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Ease::OutBack: {
            // u runs from -1 to 0, which mirrors InBack: t = 0.5 gives about 1.088.
            float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
    }
    return t;
}

}  // namespace escape
