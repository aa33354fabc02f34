#pragma once
// Touches with phases and keys. The backend (and tests and scripts) feed raw
// pointer and key events; at the start of each frame they become this frame's
// touch list. On desktop the left mouse button is touch 0 and Escape is the
// back button.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace escape {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels from the bottom-left
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class Key { Escape, Back = Escape, Space, Return, F11, Left, Right, Up, Down };

class Input {
public:
    // Raw events, applied at the start of the next frame.
    void PointerDown(int id, Vec2 screen);
    void PointerMove(int id, Vec2 screen);
    void PointerUp(int id, Vec2 screen);
    void PointerCancel(int id);
    void KeyDown(Key key);
    void KeyUp(Key key);

    // Called by the frame loop: turns queued events into this frame's state.
    void BeginFrame();

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches_; }

    // The mouse view of touch 0 (what a desktop build reads).
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return mousePosition_; }
    bool MousePresent() const { return mousePresent_; }
    void SetMousePresent(bool present) { mousePresent_ = present; }

    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;

    // When off, only the first finger down is reported.
    bool MultiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
    // Whether the platform delivers touches (phones) or only a mouse (desktop).
    bool TouchSupported() const { return touchSupported_; }
    void SetTouchSupported(bool on) { touchSupported_ = on; }

    bool HasPendingEvents() const { return !queue_.empty(); }

private:
    enum class EventKind { Down, Move, Up, Cancel, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id;
        Vec2 position;
        Key key;
    };
    struct Finger {
        int id;
        Vec2 position;
        Vec2 lastFramePosition;
        bool down;
    };
    Finger* FindFinger(int id);

    std::vector<Event> queue_;  // a vector, not a deque: it keeps its room between frames
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<int> changed_;  // per-frame scratch, kept to avoid allocating
    std::vector<std::pair<int, TouchPhase>> phases_;
    std::vector<Key> keysDown_, keysHeld_;
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    Vec2 mousePosition_;
    bool mousePresent_ = true;
    bool multiTouch_ = true;
    bool touchSupported_ = true;
};

}  // namespace escape
