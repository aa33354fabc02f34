/*
 * Feeds device input to the event system. UpdateModule records pointer positions,
 * ShouldActivateModule compares them to detect activity, and ActivateModule resets them and
 * restores a selection. Process then serves the selected object first and the pointers second.
 * Desktop runs without focus skip the recording, the activation and the processing, while Android
 * carries on.
 */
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
    // The old position must be saved before the new one is read, or the movement would come out as
    // zero.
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
    // The squared length is enough to detect movement: a shift of (3, 4) gives 25, and no shift
    // gives 0.
    should |= moved.x * moved.x + moved.y * moved.y > 0;
    should |= In().GetMouseButtonDown(0);
    should |= In().TouchCount() > 0;
    return should;
}

void RZInputModule::ActivateModule() {
    if (UnfocusedOnDesktop()) return;
    PointerInputModule::ActivateModule();
    m_MousePosition = In().MousePosition();
    // Equal positions keep the jump since the last active time from counting as movement.
    m_LastMousePosition = m_MousePosition;
    EventSystem& es = GetEventSystem();
    SceneObject* toSelect = es.CurrentSelectedGameObject();
    // The current selection wins; the configured first object is just the fallback.
    if (!toSelect) toSelect = es.firstSelectedGameObject.Get();
    es.SetSelectedGameObject(toSelect);
}

void RZInputModule::DeactivateModule() {
    PointerInputModule::DeactivateModule();
    ClearSelection();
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
    // The ban stops keyboard navigation and updates of the selected object as well as pointers.
    if (m_Ban) return;
    if (UnfocusedOnDesktop()) return;
    EventSystem& es = GetEventSystem();
    bool usedEvent = SendUpdateEventToSelectedObject();
    if (es.sendNavigationEvents) {
        // One event per pass: a handled update suppresses move and submit, and a handled move
        // suppresses submit.
        if (!usedEvent)
            usedEvent |= SendMoveEventToSelectedObject(m_HorizontalAxis, m_VerticalAxis,
                                                       {m_PrevActionTime, m_LastMoveVector, m_ConsecutiveMoveCount,
                                                        m_InputActionsPerSecond, m_RepeatDelay});
        if (!usedEvent) SendSubmitEventToSelectedObject(m_SubmitButton, m_CancelButton);
    }
    if (In().TouchSupported()) {
        ProcessTouchEvents();
        // With two fingers down and one lifted, the count is still 1, so both entries stay; they
        // are cleared together at 0.
        if (In().TouchCount() == 0 && PointerDataCount() > 0) ClearPointerData();
    } else if (In().MousePresent()) {
        ProcessMouseEvent(0);
    }
}

}  // namespace escape
