#pragma once
// Input modules turn the frame's touches and mouse into events. The pointer
// module keeps one PointerEventData per pointer id and offers the standard
// steps (press and release, move with enter and exit, drag); a concrete
// module decides which pointers it processes each frame.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/ui/event_data.h"

namespace escape {

class EventSystem;

class BaseInputModule : public Component {
public:
    // Once a frame, for every enabled module, before one is chosen.
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return IsActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    // The frame's work of the chosen module.
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int pointerId) const { (void)pointerId; return false; }

    EventSystem& GetEventSystem() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Navigation input: "Horizontal" and "Vertical" axes from the arrow keys,
    // "Submit" (Return) and "Cancel" (Escape) buttons.
    virtual float GetAxisRaw(std::string_view axis) const;
    virtual bool GetButtonDown(std::string_view button) const;
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    AxisEventData GetAxisEventData(float x, float y, float deadZone) const;
    // Sends exit up from the old entered object and enter down to the new one,
    // stopping at their common ancestor.
    void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnterTarget);
    static SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b);
    const RaycastResult* FindFirstRaycast(const std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> raycastResultCache_;
};

class PointerInputModule : public BaseInputModule {
public:
    // The left button shares touch 0's id: the engine's input reports it as
    // touch 0, so code asking for finger 0's pointer data finds the mouse's
    // whether the module reads touches (headless, phones) or the mouse (a window).
    static constexpr int kMouseLeftId = 0;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr float kClickInterval = 0.3f;  // unscaled seconds between presses of one multi-click

    bool IsPointerOverGameObject(int pointerId) const override;
    // The stored pointer data for an id, or nullptr; never creates one.
    PointerEventData* FindPointerData(int pointerId) const;
    size_t PointerDataCount() const { return pointerData_.size(); }

protected:
    // Navigation of the selected object, shared by the input modules. The
    // repeat state is the module's own (kept in fields of its own names).
    struct NavigationRepeat {
        float& prevActionTime;
        Vec2& lastMoveVector;
        int& consecutiveMoveCount;
        float actionsPerSecond;
        float repeatDelay;
    };
    bool SendUpdateEventToSelectedObject();
    bool SendSubmitEventToSelectedObject(std::string_view submitButton, std::string_view cancelButton);
    // The axes' raw values, a pressed axis button counted as a full step.
    Vec2 RawMoveVector(std::string_view horizontalAxis, std::string_view verticalAxis) const;
    // A move event to the selected object, at most once per repeat step.
    bool SendMoveEventToSelectedObject(std::string_view horizontalAxis, std::string_view verticalAxis,
                                       NavigationRepeat repeat);

    struct ButtonState {
        InputButton button;
        FramePressState state;
        PointerEventData* data;
        bool PressedThisFrame() const { return state == FramePressState::Pressed || state == FramePressState::PressedAndReleased; }
        bool ReleasedThisFrame() const { return state == FramePressState::Released || state == FramePressState::PressedAndReleased; }
    };
    struct MouseState {
        ButtonState left, right, middle;
    };

    // The data for an id; created (and `created` set) when missing and `create`.
    PointerEventData* GetPointerData(int id, bool create, bool& created);
    void RemovePointerData(int id);
    void ClearPointerData();

    // Fills the touch's data (position, delta, current hit) and says whether it
    // went down and/or up this frame.
    PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    // The mouse's three buttons; they share one hit.
    MouseState GetMousePointerEventData(int id = 0);
    FramePressState StateForMouseButton(int button) const;

    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    // Press: enter (touch), down up the parent chain, click counting, the drag
    // handler and its potential drag. Release: up, then click when released over
    // the pressed object and not dragged, else drop; end drag; exit (touch).
    void ProcessTouchPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMousePress(const ButtonState& button);
    // The three buttons' presses, moves and drags, then the scroll of the left one.
    void ProcessMouseButtons(MouseState& mouse);
    // Clears the selection when the press is on something else.
    void DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data);
    void ClearSelection();

    static bool ShouldStartDrag(Vec2 pressPos, Vec2 currentPos, float threshold, bool useDragThreshold);

    std::map<int, std::unique_ptr<PointerEventData>> pointerData_;
    // Entries of fingers that lifted, kept for the next press (at most kSpareData).
    static constexpr size_t kSpareData = 8;
    std::vector<std::map<int, std::unique_ptr<PointerEventData>>::node_type> spareData_;
    void KeepSpare(std::map<int, std::unique_ptr<PointerEventData>>::iterator it);

private:
    void Press(PointerEventData& data, SceneObject* currentOverGo, bool touch);
    void Release(PointerEventData& data, SceneObject* currentOverGo, bool touch);
};

// The stock module: touches where the platform has them, else the mouse,
// and navigation events to the selected object. The game's own module
// replaces it.
class StandaloneInputModule : public PointerInputModule {
public:
    void UpdateModule() override;
    bool IsModuleSupported() const override;
    bool ShouldActivateModule() const override;
    void ActivateModule() override;
    void DeactivateModule() override;
    void Process() override;

protected:
    void ProcessTouchEvents();
    void ProcessMouseEvent(int id = 0);

    float prevActionTime_ = 0;
    Vec2 lastMoveVector_;
    int consecutiveMoveCount_ = 0;
    Vec2 lastMousePosition_, mousePosition_;
    float inputActionsPerSecond_ = 10;
    float repeatDelay_ = 0.5f;
};

}  // namespace escape
