#pragma once
// Decides the canvas's scale factor from the screen: a constant factor, or
// scaled with the screen size against a reference resolution, matching the
// width, the height or a blend of the two.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace escape {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                 // ConstantPixelSize
    Vec2 referenceResolution{800, 600};    // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;          // 0: match the width, 1: the height
    float referencePixelsPerUnit = 100;    // sprite pixels per canvas unit at native size
    float defaultSpriteDPI = 96;           // ConstantPhysicalSize
    float fallbackScreenDPI = 96;

    // Canvas units to screen pixels for a screen of w x h pixels (at dpi).
    float ComputeScaleFactor(float w, float h, float dpi) const;
};

}  // namespace escape
