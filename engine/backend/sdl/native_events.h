#pragma once
// Posts window events into SDL's queue as the desktop would send them, so
// tests and tools can drive the window backend's event handling. (No SDL
// types here.) Points are window pixels from the top-left.
#include "engine/core/input.h"
#include "engine/core/math.h"

namespace escape::native_events {

void PostQuit();
void PostFocus(bool gained);
void PostKey(Key key, bool down);
void PostMouseButton(Vec2 windowPoint, bool down);
void PostMouseMotion(Vec2 windowPoint);
// Resizes the open window and posts the size change; false without a window.
bool ResizeWindow(int width, int height);

}  // namespace escape::native_events
