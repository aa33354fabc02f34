#include "game/ui/rz_input_module.h"

#include "engine/core/run.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace escape {

using namespace ExecuteEvents;

namespace {
const Input& In() { return RunContext::Current().GetInput(); }
}  // namespace

bool RZInputModule::UnfocusedOnDesktop() const {
    // Headless runs are desktop runs too.
    RunContext& run = RunContext::Current();
    return !run.App().isFocused && run.App().platform != RuntimePlatform::Android;
}

void RZInputModule::UpdateModule() {
    if (UnfocusedOnDesktop()) return;
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = In().MousePosition();
}

bool RZInputModule::IsModuleSupported() const {
    return m_ForceModuleActive || In().MousePresent() || In().TouchSupported();
}

bool RZInputModule::ShouldActivateModule() const {
    if (!PointerInputModule::ShouldActivateModule()) return false;
    bool should = m_ForceModuleActive;
    should |= GetButtonDown(m_SubmitButton);
    should |= GetButtonDown(m_CancelButton);
    should |= !ApproxEqual(GetAxisRaw(m_HorizontalAxis), 0);
    should |= !ApproxEqual(GetAxisRaw(m_VerticalAxis), 0);
    Vec2 moved = m_MousePosition - m_LastMousePosition;
    should |= moved.x * moved.x + moved.y * moved.y > 0;
    should |= In().GetMouseButtonDown(0);
    should |= In().TouchCount() > 0;
    return should;
}

void RZInputModule::ActivateModule() {
    if (UnfocusedOnDesktop()) return;
    PointerInputModule::ActivateModule();
    m_MousePosition = In().MousePosition();
    m_LastMousePosition = m_MousePosition;
    EventSystem& es = GetEventSystem();
    SceneObject* toSelect = es.CurrentSelectedGameObject();
    if (!toSelect) toSelect = es.firstSelectedGameObject.Get();
    es.SetSelectedGameObject(toSelect);
}

void RZInputModule::DeactivateModule() {
    PointerInputModule::DeactivateModule();
    ClearSelection();
}

bool RZInputModule::SendUpdateEventToSelectedObject() {
    SceneObject* selected = GetEventSystem().CurrentSelectedGameObject();
    if (!selected) return false;
    BaseEventData data;
    Execute<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    return data.used;
}

Vec2 RZInputModule::GetRawMoveVector() const {
    Vec2 move{GetAxisRaw(m_HorizontalAxis), GetAxisRaw(m_VerticalAxis)};
    if (GetButtonDown(m_HorizontalAxis)) move.x = move.x < 0 ? -1.0f : (move.x > 0 ? 1.0f : 0.0f);
    if (GetButtonDown(m_VerticalAxis)) move.y = move.y < 0 ? -1.0f : (move.y > 0 ? 1.0f : 0.0f);
    return move;
}

bool RZInputModule::SendMoveEventToSelectedObject() {
    float time = static_cast<float>(RunContext::Current().GetTime().unscaledTime);
    Vec2 movement = GetRawMoveVector();
    if (ApproxEqual(movement.x, 0) && ApproxEqual(movement.y, 0)) {
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    bool allow = GetButtonDown(m_HorizontalAxis) || GetButtonDown(m_VerticalAxis);
    bool similarDir = movement.x * m_LastMoveVector.x + movement.y * m_LastMoveVector.y > 0;
    if (!allow) {
        if (similarDir && m_ConsecutiveMoveCount == 1) {
            allow = time > m_PrevActionTime + m_RepeatDelay;
        } else {
            allow = time > m_PrevActionTime + 1.0f / m_InputActionsPerSecond;
        }
    }
    if (!allow) return false;
    AxisEventData axis = GetAxisEventData(movement.x, movement.y, 0.6f);
    if (axis.moveDir != MoveDirection::None) {
        Execute<IMoveHandler>(GetEventSystem().CurrentSelectedGameObject(), [&](IMoveHandler& h) { h.OnMove(axis); });
        if (!similarDir) m_ConsecutiveMoveCount = 0;
        ++m_ConsecutiveMoveCount;
        m_PrevActionTime = time;
        m_LastMoveVector = movement;
    } else {
        m_ConsecutiveMoveCount = 0;
    }
    return axis.used;
}

bool RZInputModule::SendSubmitEventToSelectedObject() {
    SceneObject* selected = GetEventSystem().CurrentSelectedGameObject();
    if (!selected) return false;
    BaseEventData data;
    if (GetButtonDown(m_SubmitButton)) Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    if (GetButtonDown(m_CancelButton)) Execute<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(data); });
    return data.used;
}

void RZInputModule::ProcessTouchEvents() {
    for (const Touch& touch : In().Touches()) {
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*data, pressed, released);
        // A lifted finger's data stays until no finger is left (see Process).
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        }
    }
}

void RZInputModule::ProcessMouseEvent(int id) {
    MouseState mouse = GetMousePointerEventData(id);
    m_CurrentFocusedGameObject = mouse.left.data->pointerCurrentRaycast.gameObject;
    ProcessMouseButtons(mouse);
}

void RZInputModule::Process() {
    if (m_Ban) return;
    if (UnfocusedOnDesktop()) return;
    EventSystem& es = GetEventSystem();
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (es.sendNavigationEvents) {
        if (!usedEvent) usedEvent |= SendMoveEventToSelectedObject();
        if (!usedEvent) SendSubmitEventToSelectedObject();
    }
    if (In().TouchSupported()) {
        ProcessTouchEvents();
        if (In().TouchCount() == 0 && PointerDataCount() > 0) ClearPointerData();
    } else if (In().MousePresent()) {
        ProcessMouseEvent(0);
    }
}

}  // namespace escape
