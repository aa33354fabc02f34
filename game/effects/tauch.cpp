/*
 * Turns pointer drags into an up or down direction, judged over successive stretches of a drag;
 * currentVector holds the last one found until the pointer is lifted.
 */
#include "game/effects/tauch.h"

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/screen.h"

namespace escape {

namespace {
// Interface coordinates: y grows downward from the top of the screen.
Vec2 InterfacePoint(Vec2 screen) {
    return {screen.x, static_cast<float>(RunContext::Current().GetScreen().height) - screen.y};
}
}  // namespace

void Tauch::OnInputEvent(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::PointerDown:
        touchFirst = InterfacePoint(e.position);
        break;
    case InputEvent::Kind::PointerDrag: {
        const Vec2 cur = InterfacePoint(e.position);
        touchSecond = cur;
        timer += GameTime().deltaTime;
        if (timer > offsetTime) {
            const Vec2 d = touchFirst - cur;
            const float D = SlidingDistance;
            // Amounts to d.y > |d.x| + D: with D at 80, a move of 100 up and 10 sideways counts
            // (100 > 90), with 30 sideways it does not. The branch below mirrors it.
            if (d.y > d.x + D && d.y - D > -d.x) {
                Log::Info("up");
                currentVector = slideVector::up;
            } else if (d.x > d.y + D && d.y < -d.x - D) {
                Log::Info("Down");
                currentVector = slideVector::down;
            }
            timer = 0;
            // The next stretch is measured from here, not from where the pointer went down.
            touchFirst = touchSecond;
        }
        break;
    }
    case InputEvent::Kind::PointerUp:
        currentVector = slideVector::nullVector;
        break;
    default:
        break;
    }
}

}  // namespace escape
