/*
 * Maps a value between two limits to anchors of the fill and handle rects, and a pointer position
 * back to a value. Every change goes through Set, which limits and stores the value, redraws, and
 * only then notifies. Pointer input reaches it through UpdateDrag as a fraction from 0 to 1.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace escape {

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Swapped limits work: from 10 to 0, a value of 8 gives -2
    // / -10 = 0.2.
    if (ApproxEqual(minValue, maxValue)) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::OnEnable() {
    // A value set in code before the first enable has already set initialised_, so the loaded one
    // does not replace it.
    if (!initialised_) {
        initialised_ = true;
        value_ = m_Value;
    }
    Set(value_, false);
}

void Slider::Set(float v, bool notify) {
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    initialised_ = true;
    bool changed = v != value_;
    value_ = v;
    m_Value = v;
    // Runs even for an unchanged value, since the limits or rects may differ.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Horizontal() ? 0 : 1;
    auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        if (Reversed()) {
            // At n = 0.25 the fill spans 0.75 to 1 when reversed, else 0 to 0.25.
            setAxis(mn, 1 - n);
        } else {
            setAxis(mx, n);
        }
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        float at = Reversed() ? 1 - n : n;
        setAxis(mn, at);
        setAxis(mx, at);
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && interactable && eventData.button == InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The pointer is judged against the rect the handle moves in, else the fill's, else the slider's own.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get(); h && h->Parent() && h->Parent()->IsRect()) {
        area = static_cast<RectTransform*>(h->Parent());
    } else if (RectTransform* f = fillRect.Get(); f && f->Parent() && f->Parent()->IsRect()) {
        area = static_cast<RectTransform*>(f->Parent());
    } else {
        area = GetRectTransform();
    }
    Canvas* canvas = Owner() ? Canvas::Of(*Owner()) : nullptr;
    if (!area || !canvas) return;
    Vec2 local = canvas->ScreenToLocal(*area, eventData.position);
    Rect r = area->LocalRect();
    float size = Horizontal() ? r.width : r.height;
    if (size <= 0) return;
    // With r.x at -50, a width of 200 and the pointer at 0, n is 0.25, or 0.75 once reversed.
    float n = Horizontal() ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    n = Clamp01(n);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (MayDrag(eventData)) UpdateDrag(eventData);
}

// Lets small movements drag the slider at once.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace escape
