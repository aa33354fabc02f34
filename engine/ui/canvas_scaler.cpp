/*
 * Computes how many screen pixels one canvas unit covers, by one of three modes, falling back to 1
 * where a size or factor it needs is not positive.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace escape {

float CanvasScaler::ComputeScaleFactor(float w, float h, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor > 0 ? scaleFactor : 1;
        case ScaleMode::ConstantPhysicalSize: {
            float d = dpi > 0 ? dpi : fallbackScreenDPI;
            return defaultSpriteDPI > 0 ? d / defaultSpriteDPI : 1;
        }
        case ScaleMode::ScaleWithScreenSize: break;
    }
    // This guard also keeps zero and negative ratios away from the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    float sx = w / referenceResolution.x;
    float sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a match of 0.5 fair between halving and doubling.
    float m = Clamp01(matchWidthOrHeight);
    // For 1600 x 300 against 800 x 600, sx is 2 and sy is 0.5; at m = 0.5 the logs 1 and -1 blend
    // to 0, giving 1, where a plain average gives 1.25.
    return std::exp2(Lerp(std::log2(sx), std::log2(sy), m));
}

}  // namespace escape
