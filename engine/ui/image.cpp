/*
 * Works out an image's natural size from its active sprite and the scale of its canvas, and can
 * apply that size to the rectangle.
 */
#include "engine/ui/image.h"

#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace escape {

bool Image::HasBorder() const {
    const auto& s = ActiveSprite();
    return s && !s->border.IsZero();
}

// Falls back to 100 for a missing or non-positive value on either side. A sprite at 200 under a
// reference of 100 gives 2, so a rect 64 wide has a preferred width of 32.
float Image::PixelsPerUnit() const {
    float spritePpu = 100;
    if (const auto& s = ActiveSprite(); s && s->pixelsPerUnit > 0) spritePpu = s->pixelsPerUnit;
    float reference = 100;
    if (Canvas* canvas = GetCanvas()) {
        if (auto* scaler = canvas->RootCanvas()->GetComponent<CanvasScaler>(); scaler && scaler->referencePixelsPerUnit > 0) {
            reference = scaler->referencePixelsPerUnit;
        }
    }
    return spritePpu / reference;
}

float Image::PreferredWidth() const {
    const auto& s = ActiveSprite();
    return s ? s->rect.width / PixelsPerUnit() : 0;
}

float Image::PreferredHeight() const {
    const auto& s = ActiveSprite();
    return s ? s->rect.height / PixelsPerUnit() : 0;
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    // Without a rectangle or a sprite the current size and anchors stay as they are.
    if (!rt || !ActiveSprite()) return;
    // Anchors meet at a point so the size is the size delta.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {PreferredWidth(), PreferredHeight()};
    SetVerticesDirty();
}

}  // namespace escape
