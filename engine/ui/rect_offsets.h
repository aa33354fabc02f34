#pragma once
// The edges of a rect relative to its anchors: offsetMin is the lower-left
// corner's distance from the lower-left anchor, offsetMax the upper-right
// corner's from the upper-right anchor. Setting one keeps the other corner.
#include "engine/core/transform.h"

namespace escape {

inline Vec2 OffsetMin(const RectTransform& rt) {
    return {rt.anchoredPosition.x - rt.sizeDelta.x * rt.pivot.x, rt.anchoredPosition.y - rt.sizeDelta.y * rt.pivot.y};
}

inline Vec2 OffsetMax(const RectTransform& rt) {
    return {rt.anchoredPosition.x + rt.sizeDelta.x * (1 - rt.pivot.x),
            rt.anchoredPosition.y + rt.sizeDelta.y * (1 - rt.pivot.y)};
}

inline void SetOffsetMin(RectTransform& rt, Vec2 value) {
    Vec2 d = value - OffsetMin(rt);
    rt.sizeDelta = rt.sizeDelta - d;
    rt.anchoredPosition = rt.anchoredPosition + Vec2{d.x * (1 - rt.pivot.x), d.y * (1 - rt.pivot.y)};
}

inline void SetOffsetMax(RectTransform& rt, Vec2 value) {
    Vec2 d = value - OffsetMax(rt);
    rt.sizeDelta = rt.sizeDelta + d;
    rt.anchoredPosition = rt.anchoredPosition + Vec2{d.x * rt.pivot.x, d.y * rt.pivot.y};
}

}  // namespace escape
