#pragma once
// An orthographic camera. Screen points are pixels from the bottom-left of
// the screen; the camera looks down +z from its position.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace escape {

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half of the visible height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;  // cameras draw in ascending depth
    int cullingMask = -1;

    // The camera tagged "MainCamera" in the current run, or nullptr.
    static Camera* Main();

    float Aspect() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The visible world rectangle at the camera's position.
    Rect WorldView() const;
    // World units per screen pixel.
    float UnitsPerPixel() const;
};

}  // namespace escape
