/*
 * Keeps a content rect placed inside a view rect through drags, wheel steps, glide and
 * spring-back. UpdateBounds measures both rects in the view's local space, CalculateOffset turns
 * them into the correction that closes a gap at an edge, and SetContentAnchoredPosition writes a
 * position and measures again. The drag and scroll handlers move the content at once; OnLateUpdate
 * then applies spring and inertia, samples the drag speed and raises onValueChanged.
 * CalculateOffset and the normalized positions read stored bounds, so UpdateBounds has to run
 * first when a rect may have moved.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/run.h"
#include "engine/ui/canvas.h"

namespace escape {

namespace {

float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// Critically damped spring step, where e approximates exp(-x). The caller keeps velocity between
// calls, and deltaTime must be above 0 because of the division below. With a gap of 50, no speed,
// smoothTime 0.1 and deltaTime 0.02, omega is 20, x is 0.4, e is about 0.67 and temp is -20, so
// the gap shrinks to 70 * 0.67, about 46.9, and the speed becomes about 268.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetRectTransform();
}

void ScrollRect::OnEnable() { UiSystem::Current().RequestLayoutRebuild(this); }

void ScrollRect::OnDisable() {
    // A drag cut short by disabling does not resume: OnDrag does nothing until another OnBeginDrag
    // succeeds.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

void ScrollRect::Rebuild(CanvasUpdate executing) {
    if (executing == CanvasUpdate::PostLayout) {
        UpdateBounds();
        // Storing the fresh bounds as the previous ones keeps changes made by the layout pass from
        // raising onValueChanged in OnLateUpdate.
        UpdatePrevData();
    }
}

bool ScrollRect::LocalCursor(const PointerEventData& eventData, Vec2& out) const {
    RectTransform* view = ViewRect();
    Canvas* canvas = Owner() ? Canvas::Of(*Owner()) : nullptr;
    if (!view || !canvas) return false;
    out = canvas->ScreenToLocal(*view, eventData.position);
    return true;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view) return;
    PlaceRectChain(*view);
    viewBounds_ = view->LocalRect();
    if (!c) {
        contentBounds_ = Rect();
        return;
    }
    PlaceRectChain(*c);
    Vec3 corners[4];
    c->WorldCorners(corners);
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (auto& w : corners) {
        // Both rects end up in the view's local space and can be compared directly; taking the min
        // and max over four corners also covers rotated content.
        Vec3 p = view->InverseTransformPoint(w);
        x0 = std::fmin(x0, p.x);
        y0 = std::fmin(y0, p.y);
        x1 = std::fmax(x1, p.x);
        y1 = std::fmax(y1, p.y);
    }
    // Content smaller than the view behaves as if it filled it, around its pivot.
    float w = x1 - x0, h = y1 - y0;
    // With a view 200 wide, content 120 wide and pivot 0.5, grow is 80 and the left edge moves out
    // by 40. With pivot 0 all 80 go to the right. The stored content is therefore never smaller
    // than the view.
    if (w < viewBounds_.width) {
        float grow = viewBounds_.width - w;
        x0 -= grow * c->pivot.x;
        w = viewBounds_.width;
    }
    if (h < viewBounds_.height) {
        float grow = viewBounds_.height - h;
        y0 -= grow * c->pivot.y;
        h = viewBounds_.height;
    }
    contentBounds_ = Rect(x0, y0, w, h);
}

// Returns the shift that brings the content back to the view's edges once it has moved by delta,
// or zero where there is no gap. With a view from 0 to 100 and content that would span 10 to 210,
// minOffset is -10, so x is -10. Gaps within 0.001 count as none, which keeps rounding noise from
// restarting the spring.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn{contentBounds_.x, contentBounds_.y};
    Vec2 mx{contentBounds_.xMax(), contentBounds_.yMax()};
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = viewBounds_.xMax() - mx.x;
        float minOffset = viewBounds_.x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = viewBounds_.yMax() - mx.y;
        float minOffset = viewBounds_.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Turns a raw overshoot into a damped one that approaches viewSize but never reaches it. An
// overshoot of 100 in a view of 200 gives 1 - 1 / 1.275, about 0.216, times 200, so about 43. The
// sign of the input is kept.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * s;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // An axis that is switched off keeps its present coordinate, whatever the caller asked for.
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    if (position != c->anchoredPosition) {
        c->anchoredPosition = position;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Content that is still gliding stops here, before a drag has begun.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActive()) return;
    UpdateBounds();
    pointerStartLocalCursor_ = {};
    if (!LocalCursor(eventData, pointerStartLocalCursor_)) return;
    // The cursor and content positions are captured as a pair, and OnDrag measures from both.
    if (content) contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != InputButton::Left || !IsActive() || !content) return;
    Vec2 localCursor;
    if (!LocalCursor(eventData, localCursor)) return;
    UpdateBounds();
    // Working from the drag's start rather than the last event means that movement held back at an
    // edge doesn't build up as an error: the content meets the pointer again when it returns.
    Vec2 pointerDelta = localCursor - pointerStartLocalCursor_;
    Vec2 position = contentStartPosition_ + pointerDelta;
    Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content at the edge and points against the pull, so
        // subtracting the damped amount lets it go past the edge again. A pull of 100 to the right
        // gives offset -100 and, in a view of 200, a final overshoot of about 43.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive() || !content) return;
    UpdateBounds();
    Vec2 delta = eventData.scrollDelta;
    delta.y *= -1;  // wheel up scrolls the content down
    if (vertical && !horizontal) {
        // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel can
        // still scroll a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only Clamped stops at the edge here. Elastic content may pass it by the full step and is
    // pulled back in OnLateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
    UpdateBounds();
    // Makes the next OnLateUpdate use three times the elastic smoothing time; the flag is cleared
    // at its end.
    scrolling_ = true;
}

void ScrollRect::OnLateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = RunContext::Current().GetTime().unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    // A dt of 0 is excluded because SmoothDamp divides by it. While dragging, the pointer alone
    // decides the position.
    if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float speed = Axis(velocity_, a);
                float smooth = scrolling_ ? elasticity * 3 : elasticity;
                Axis(position, a) = SmoothDamp(Axis(c->anchoredPosition, a), Axis(c->anchoredPosition, a) + Axis(offset, a),
                                               speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Axis(velocity_, a) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135 a
                // speed of 1000 falls to about 961 after 0.02 seconds and to 135 after a full
                // second. Speeds below 1 are cut to 0, or the decay would go on with no visible
                // movement.
                Axis(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Axis(velocity_, a)) < 1) Axis(velocity_, a) = 0;
                Axis(position, a) += Axis(velocity_, a) * dt;
            } else {
                Axis(velocity_, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The bounds still describe the unmoved content, so the offset is asked for the
            // planned move and added before the position is written.
            offset = CalculateOffset(position - c->anchoredPosition);
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // This must come before UpdatePrevData, which overwrites prevPosition_. A dt of 0.02
        // blends in 20 percent of the new speed, and 0.1 or more replaces the old one. Holding the
        // pointer still feeds in zeros, so a pause before release removes the glide.
        Vec2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        velocity_ = Lerp(velocity_, newVelocity, std::fmin(1.0f, dt * 10));
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || c->anchoredPosition != prevPosition_) {
        onValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) prevPosition_ = c->anchoredPosition;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    // Content that just fills the view has no range to divide by, so the result is either end.
    // Otherwise a view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25. Content
    // pulled past an edge gives values outside 0 to 1.
    if (contentBounds_.width <= viewBounds_.width + 0.001f) return viewBounds_.x > contentBounds_.x ? 1.0f : 0.0f;
    return (viewBounds_.x - contentBounds_.x) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::VerticalNormalizedPosition() const {
    if (contentBounds_.height <= viewBounds_.height + 0.001f) return viewBounds_.y > contentBounds_.y ? 1.0f : 0.0f;
    return (viewBounds_.y - contentBounds_.y) / (contentBounds_.height - viewBounds_.height);
}

Vec2 ScrollRect::NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float contentSize = axis == 0 ? contentBounds_.width : contentBounds_.height;
    float viewSize = axis == 0 ? viewBounds_.width : viewBounds_.height;
    float viewMin = axis == 0 ? viewBounds_.x : viewBounds_.y;
    float contentMin = axis == 0 ? contentBounds_.x : contentBounds_.y;
    float hidden = contentSize - viewSize;
    // Inverse of the normalized getters: for a view starting at 0 with 200 units hidden, 0.25 puts
    // the content's lower edge at -50. The value is not clamped.
    float wantedMin = viewMin - value * hidden;
    float delta = wantedMin - contentMin;
    if (std::fabs(delta) > 0.01f) {
        Vec2 p = c->anchoredPosition;
        Axis(p, axis) += delta;
        bool h = horizontal, v = vertical;
        horizontal = vertical = true;  // a position set in code moves on either axis
        SetContentAnchoredPosition(p);
        horizontal = h;
        vertical = v;
        // Leftover speed would carry the content away from the position just set.
        velocity_ = {};
    }
}

}  // namespace escape
