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

// One input event of the frame, in the order the events came, for code that
// reads input event by event rather than as the frame's state.
struct InputEvent {
    enum class Kind { PointerDown, PointerDrag, PointerUp, PointerCancel, KeyDown, KeyUp };
    Kind kind = Kind::PointerDown;
    int pointerId = 0;      // pointer kinds
    Vec2 position;          // pointer kinds: screen pixels from the bottom-left
    Vec2 delta;             // PointerDrag: since the pointer's previous event
    Key key = Key::Escape;  // key kinds
};

// Implemented by components that read the frame's input event by event (a
// swipe recogniser): after the frame's late updates, the run calls
// OnInputEvent once for each event of the frame, in order, on every live
// component that implements it.
class IInputEventHandler {
public:
    virtual ~IInputEventHandler() = default;
    virtual void OnInputEvent(const InputEvent& e) = 0;
};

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

    // This frame's events as they were applied: a press, a move of a pressed
    // pointer to another place (a drag), a release or cancel; a key newly
    // pressed, a held key released. Events the frame left queued, moves of a
    // pointer that is not pressed and presses that were ignored are not listed.
    const std::vector<InputEvent>& FrameEvents() const { return frameEvents_; }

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
    std::vector<InputEvent> frameEvents_;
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
