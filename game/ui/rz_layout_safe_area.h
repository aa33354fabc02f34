#pragma once
// Fits its rectangle into the screen's safe area (the part free of notches
// and rounded corners) by its offsets from the anchors, in canvas units.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace escape {

class RZLayoutSafeArea : public Component {
public:
    Ref<RectTransform> m_RectTransform;

    void OnStart() override;
    void change();
};

// The offsets of a rectangle's lower-left and upper-right corners from its anchors.
Vec2 RectOffsetMin(const RectTransform& rect);
Vec2 RectOffsetMax(const RectTransform& rect);
void SetRectOffsets(RectTransform& rect, Vec2 offsetMin, Vec2 offsetMax);

}  // namespace escape
