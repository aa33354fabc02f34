/*
 * Queues raw pointer and key events and, once a frame in BeginFrame, replays them in order into
 * the state that the getters read until the next call. The replay updates the fingers and held
 * keys, which last across frames, and logs each applied event; the touch list and the mouse view
 * are then derived from the fingers. A finger's press and its release never fall in the same
 * frame, so polling code cannot miss a short tap.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace escape {

// The key here, like the id and position of a key event, is a filler that BeginFrame does not
// read.
void Input::PointerDown(int id, Vec2 p) { queue_.push_back({EventKind::Down, id, p, Key::Escape}); }
void Input::PointerMove(int id, Vec2 p) { queue_.push_back({EventKind::Move, id, p, Key::Escape}); }
void Input::PointerUp(int id, Vec2 p) { queue_.push_back({EventKind::Up, id, p, Key::Escape}); }
void Input::PointerCancel(int id) { queue_.push_back({EventKind::Cancel, id, {}, Key::Escape}); }
void Input::KeyDown(Key key) { queue_.push_back({EventKind::KeyDown, 0, {}, key}); }
void Input::KeyUp(Key key) { queue_.push_back({EventKind::KeyUp, 0, {}, key}); }

Input::Finger* Input::FindFinger(int id) {
    for (auto& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void Input::BeginFrame() {
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
    touches_.clear();
    frameEvents_.clear();
    keysDown_.clear();
    mouseDown_ = mouseUp_ = false;

    // Each finger changes phase at most once a frame, so a press and release
    // queued together are seen over two frames.
    auto& changed = changed_;
    auto& phases = phases_;
    changed.clear();
    phases.clear();
    size_t next = 0;
    while (next < queue_.size()) {
        Event e = queue_[next];
        bool isPointer = e.kind == EventKind::Down || e.kind == EventKind::Up || e.kind == EventKind::Cancel;
        // Stopping instead of skipping keeps the order: with Down 1, Up 1, KeyDown queued, this
        // frame applies only the press, and the key waits behind the release.
        if (isPointer && std::find(changed.begin(), changed.end(), e.id) != changed.end()) break;
        ++next;
        switch (e.kind) {
            case EventKind::Down: {
                // A second press of a finger that is still down is dropped.
                if (FindFinger(e.id)) break;
                if (!multiTouch_ && !fingers_.empty()) break;
                fingers_.push_back({e.id, e.position, e.position, true});
                frameEvents_.push_back({InputEvent::Kind::PointerDown, e.id, e.position});
                changed.push_back(e.id);
                phases.push_back({e.id, TouchPhase::Began});
                break;
            }
            case EventKind::Move: {
                if (Finger* f = FindFinger(e.id)) {
                    // The drag delta is per event: moves from x 10 to 13 and then 15 log drags of
                    // 3 and 2, while the touch reports 5 for the frame.
                    if (f->down && f->position != e.position)
                        frameEvents_.push_back({InputEvent::Kind::PointerDrag, e.id, e.position, e.position - f->position});
                    f->position = e.position;
                }
                // Pointer 0 moves the mouse position even when nothing is pressed.
                if (e.id == 0) mousePosition_ = e.position;
                break;
            }
            case EventKind::Up:
            case EventKind::Cancel: {
                Finger* f = FindFinger(e.id);
                // The release of a press that was ignored has no finger and is dropped too.
                if (!f) break;
                // A cancel carries no position, so the finger keeps its last one.
                if (e.kind == EventKind::Up) f->position = e.position;
                // The finger stays listed so that this frame can report Ended or Canceled; the
                // next BeginFrame removes it.
                f->down = false;
                frameEvents_.push_back({e.kind == EventKind::Up ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerCancel,
                                        e.id, f->position});
                changed.push_back(e.id);
                phases.push_back({e.id, e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled});
                break;
            }
            case EventKind::KeyDown:
                // Repeats of a held key are ignored. Unlike a finger, a key can go down and up in
                // one frame: GetKeyDown is then true and GetKey false.
                if (std::find(keysHeld_.begin(), keysHeld_.end(), e.key) == keysHeld_.end()) {
                    keysHeld_.push_back(e.key);
                    keysDown_.push_back(e.key);
                    frameEvents_.push_back({InputEvent::Kind::KeyDown, 0, {}, {}, e.key});
                }
                break;
            case EventKind::KeyUp:
                if (std::erase(keysHeld_, e.key) > 0) frameEvents_.push_back({InputEvent::Kind::KeyUp, 0, {}, {}, e.key});
                break;
        }
    }
    // What waits for the next frame moves to the front; the queue keeps its room.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(next));

    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastFramePosition;
        auto it = std::find_if(phases.begin(), phases.end(), [&](auto& p) { return p.first == f.id; });
        if (it != phases.end()) {
            t.phase = it->second;
        } else {
            t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Moves queued behind the press may already have shifted the finger; a new touch still
        // reports no movement.
        if (t.phase == TouchPhase::Began) t.deltaPosition = {};
        f.lastFramePosition = f.position;
        touches_.push_back(t);
        if (f.id == 0) {
            mousePosition_ = f.position;
            if (t.phase == TouchPhase::Began) mouseDown_ = true;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) mouseUp_ = true;
        }
    }
    const Finger* zero = nullptr;
    for (auto& f : fingers_) {
        if (f.id == 0) zero = &f;
    }
    // Held is true from the press frame on and already false in the release frame, where mouseUp_
    // is set.
    mouseHeld_ = zero && zero->down;
}

// Button 0 is the only one there is; other numbers read as not pressed.
bool Input::GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
bool Input::GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
bool Input::GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }

bool Input::GetKeyDown(Key key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }
bool Input::GetKey(Key key) const { return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end(); }

}  // namespace escape
