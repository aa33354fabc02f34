#pragma once
// The screen (window or headless surface) in pixels; the safe area is the part
// not covered by notches and rounded corners.
#include "engine/core/math.h"

namespace escape {

struct Screen {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    float dpi = 160;

    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    }
};

}  // namespace escape
