/*
 * Converts between the two ways of describing a rectangle, corner offsets or anchored position
 * plus size, and uses that to stretch one over the screen's safe area. OnStart fits it once;
 * change() may be called again to redo the fit with the current screen and UI scale.
 */
#include "game/ui/rz_layout_safe_area.h"

#include "engine/core/run.h"
#include "game/core/rz_director.h"

namespace escape {

Vec2 RectOffsetMin(const RectTransform& r) {
    return {r.anchoredPosition.x - r.sizeDelta.x * r.pivot.x, r.anchoredPosition.y - r.sizeDelta.y * r.pivot.y};
}

Vec2 RectOffsetMax(const RectTransform& r) {
    return {r.anchoredPosition.x + r.sizeDelta.x * (1 - r.pivot.x),
            r.anchoredPosition.y + r.sizeDelta.y * (1 - r.pivot.y)};
}

void SetRectOffsets(RectTransform& r, Vec2 offsetMin, Vec2 offsetMax) {
    // The size is set first because the position is derived from it: offsets 10 and 110 with pivot
    // 0.5 give size 100 and position 60.
    r.sizeDelta = offsetMax - offsetMin;
    r.anchoredPosition = {offsetMin.x + r.sizeDelta.x * r.pivot.x, offsetMin.y + r.sizeDelta.y * r.pivot.y};
}

void RZLayoutSafeArea::OnStart() {
    m_RectTransform = Ref<RectTransform>(Owner() ? Owner()->GetRectTransform() : nullptr);
    change();
}

void RZLayoutSafeArea::change() {
    RectTransform* rect = m_RectTransform.Get();
    if (!rect) return;
    const Vec3 localPosition = rect->LocalPosition();
    const Screen& screen = RunContext::Current().GetScreen();
    const Rect safe = screen.safeArea;
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    const float s = RZDirector::SP() ? RZDirector::SP()->UIScale() : 1.0f;
    // The upper-right offsets are negative insets: on a screen 1000 wide, a safe area at x 50 with
    // width 900 gives -(1000 - 50 - 900) = -50, times the scale. This fits only when the anchors
    // span the whole parent.
    SetRectOffsets(*rect, {s * safe.x, s * safe.y},
                   {-(W - safe.x - safe.width) * s, -(H - safe.y - safe.height) * s});
    // The layout places the rectangle from its anchored position; putting the
    // local position back keeps its depth.
    rect->SetLocalPosition(localPosition);
}

}  // namespace escape
