#pragma once
// An orthographic camera. Screen points are pixels from the bottom-left of
// the screen; the camera looks down +z from its position, and its position is
// seen at the centre of its viewport.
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
    // The part of the screen the camera draws into, normalised from the
    // bottom-left (x, y, width, height); the whole screen by default. It may
    // reach past the screen (a shaking camera): what lies outside is cut.
    Rect rect{0, 0, 1, 1};

    // The camera tagged "MainCamera" in the current run, or nullptr.
    static Camera* Main();

    // The viewport in screen pixels from the bottom-left (not cut to the screen).
    Rect PixelRect() const;
    float Aspect() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The visible world rectangle at the camera's position.
    Rect WorldView() const;
    // World units per screen pixel.
    float UnitsPerPixel() const;
};

}  // namespace escape
