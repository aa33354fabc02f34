/*
 * Tracks which pointers are down and forwards their events to Input under small touch ids. A down
 * event takes an id, moves reuse it, and the up event releases it before passing it on. A repeated
 * down is dropped, and so is a move or up without a matching down.
 */
#include "engine/backend/pointer_router.h"

#include <algorithm>

namespace escape {

namespace {
// With a height of 600, a point at y 100 from the top becomes y 500 from the bottom.
Vec2 Flip(Vec2 p, float height) { return {p.x, height - p.y}; }
}  // namespace

void PointerRouter::MouseDown(Input& input, Vec2 p, float height) {
    if (mouseDown_) return;
    mouseDown_ = true;
    input.PointerDown(0, Flip(p, height));
}

void PointerRouter::MouseMove(Input& input, Vec2 p, float height) {
    if (mouseDown_) input.PointerMove(0, Flip(p, height));
}

void PointerRouter::MouseUp(Input& input, Vec2 p, float height) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    input.PointerUp(0, Flip(p, height));
}

// Tries ids from 0 upwards and stops at the first gap: with the mouse held and fingers on 1 and 3
// it returns 2.
int PointerRouter::FreeId() const {
    for (int id = 0;; ++id) {
        if (id == 0 && mouseDown_) continue;
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) return id;
    }
}

int PointerRouter::IdOf(int64_t finger) const {
    for (const auto& f : fingers_) {
        if (f.first == finger) return f.second;
    }
    return -1;
}

void PointerRouter::FingerDown(Input& input, int64_t finger, Vec2 p, float height) {
    if (IdOf(finger) >= 0) return;
    int id = FreeId();
    fingers_.emplace_back(finger, id);
    input.PointerDown(id, Flip(p, height));
}

void PointerRouter::FingerMove(Input& input, int64_t finger, Vec2 p, float height) {
    if (int id = IdOf(finger); id >= 0) input.PointerMove(id, Flip(p, height));
}

void PointerRouter::FingerUp(Input& input, int64_t finger, Vec2 p, float height) {
    int id = IdOf(finger);
    if (id < 0) return;
    std::erase_if(fingers_, [finger](const auto& f) { return f.first == finger; });
    input.PointerUp(id, Flip(p, height));
}

}  // namespace escape
