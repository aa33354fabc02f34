#pragma once
// Turns a window's mouse and finger events into the run's touches: the left
// mouse button is touch 0; each finger gets the lowest touch id that is free
// while it is down. Points arrive in output pixels from the top-left and
// reach Input from the bottom-left.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace escape {

class PointerRouter {
public:
    void MouseDown(Input& input, Vec2 topLeftPoint, float outputHeight);
    void MouseMove(Input& input, Vec2 topLeftPoint, float outputHeight);
    void MouseUp(Input& input, Vec2 topLeftPoint, float outputHeight);
    void FingerDown(Input& input, int64_t finger, Vec2 topLeftPoint, float outputHeight);
    void FingerMove(Input& input, int64_t finger, Vec2 topLeftPoint, float outputHeight);
    void FingerUp(Input& input, int64_t finger, Vec2 topLeftPoint, float outputHeight);

    bool MouseHeld() const { return mouseDown_; }
    size_t FingersDown() const { return fingers_.size(); }

private:
    int FreeId() const;
    int IdOf(int64_t finger) const;

    bool mouseDown_ = false;
    std::vector<std::pair<int64_t, int>> fingers_;  // device finger -> touch id
};

}  // namespace escape
