/*
 * Turns mouse, touch and key state into events on scene objects. Process first serves the selected
 * object with update, move, submit and cancel events, then handles either the touches or the
 * mouse. A table of pointer data, keyed by finger or mouse button, carries state from frame to
 * frame: it is filled with position and raycast first, and the press, move and drag steps then
 * read and change it. Press records the pressed and the draggable object, ProcessDrag may turn the
 * press into a drag, and Release chooses between click and drop and clears the record.
 */
#include "engine/ui/input_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace escape {

using namespace ExecuteEvents;

// --- Base ---------------------------------------------------------------------

float BaseInputModule::GetAxisRaw(std::string_view axis) const {
    // Opposite keys held together cancel out: Right and Left give 1 - 1 = 0. An axis name other
    // than these two reads as 0.
    const Input& in = RunContext::Current().GetInput();
    if (axis == "Horizontal") return (in.GetKey(Key::Right) ? 1.0f : 0.0f) - (in.GetKey(Key::Left) ? 1.0f : 0.0f);
    if (axis == "Vertical") return (in.GetKey(Key::Up) ? 1.0f : 0.0f) - (in.GetKey(Key::Down) ? 1.0f : 0.0f);
    return 0;
}

// The axis names count as buttons too, so that the move code can tell a fresh arrow press from a
// held one.
bool BaseInputModule::GetButtonDown(std::string_view button) const {
    const Input& in = RunContext::Current().GetInput();
    if (button == "Submit") return in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Space);
    if (button == "Cancel") return in.GetKeyDown(Key::Escape);
    if (button == "Horizontal") return in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::Right);
    if (button == "Vertical") return in.GetKeyDown(Key::Up) || in.GetKeyDown(Key::Down);
    return false;
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone) {
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

AxisEventData BaseInputModule::GetAxisEventData(float x, float y, float deadZone) const {
    AxisEventData data;
    data.moveVector = {x, y};
    data.moveDir = DetermineMoveDirection(x, y, deadZone);
    return data;
}

const RaycastResult* BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) const {
    return EventSystem::FindFirstRaycast(results);
}

// Returns the nearest shared ancestor, and an object counts as its own ancestor: for a parent and
// its child the answer is the parent. Null means that one side is null or that the two share no
// ancestor.
SceneObject* BaseInputModule::FindCommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b) return nullptr;
    for (SceneObject* x = a; x; x = x->Parent()) {
        for (SceneObject* y = b; y; y = y->Parent()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

// Moves the hover from the old target to the new one, telling just the objects whose state
// changes. If C and D are both children of B, going from C to D sends an exit to C and an enter to
// D, while B and its parents hear nothing. Going from C to B only sends the exit to C. A null
// target ends the whole hover.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnterTarget) {
    if (!newEnterTarget || !data.pointerEnter) {
        // The list is emptied first (exit handlers see it empty); its room is handed back after.
        std::vector<Ref<SceneObject>> hovered;
        // Exits go by the stored list rather than the parent chain, so they reach every object
        // entered earlier even if the old target is gone or has been moved.
        hovered.swap(data.hovered);
        for (auto& h : hovered) {
            Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        if (data.hovered.empty()) {
            hovered.clear();
            data.hovered.swap(hovered);
        }
        if (!newEnterTarget) {
            data.pointerEnter.Reset();
            return;
        }
    }
    // The pointer is still over the same object, the usual case for a resting pointer, so no
    // events are due.
    if (data.pointerEnter.Get() == newEnterTarget) return;
    Ref<SceneObject> target(newEnterTarget);
    SceneObject* commonRoot = FindCommonRoot(data.pointerEnter.Get(), newEnterTarget);
    if (SceneObject* old = data.pointerEnter.Get()) {
        for (SceneObject* o = old; o && o != commonRoot; o = o->Parent()) {
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
            std::erase_if(data.hovered, [o](const Ref<SceneObject>& h) { return h.Get() == o; });
        }
    }
    data.pointerEnter = target;
    // The target is read again through its Ref, since exit handlers have run in between. Enters go
    // from the target upwards and stop below the common root, which is already hovered.
    for (SceneObject* o = target.Get(); o && o != commonRoot; o = o->Parent()) {
        Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}

// --- Navigation -----------------------------------------------------------------

bool PointerInputModule::SendUpdateEventToSelectedObject() {
    SceneObject* selected = GetEventSystem().CurrentSelectedGameObject();
    if (!selected) return false;
    BaseEventData data;
    Execute<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    return data.used;
}

bool PointerInputModule::SendSubmitEventToSelectedObject(std::string_view submitButton, std::string_view cancelButton) {
    SceneObject* selected = GetEventSystem().CurrentSelectedGameObject();
    if (!selected) return false;
    // Submit and cancel share one event object, so use by either handler makes the result true.
    BaseEventData data;
    if (GetButtonDown(submitButton)) Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    if (GetButtonDown(cancelButton)) Execute<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(data); });
    return data.used;
}

// On the frame of a press the axis is rounded to a full -1, 0 or 1, so a value still rising, such
// as 0.2, already counts as a whole step and passes the dead zone.
Vec2 PointerInputModule::RawMoveVector(std::string_view horizontalAxis, std::string_view verticalAxis) const {
    Vec2 move{GetAxisRaw(horizontalAxis), GetAxisRaw(verticalAxis)};
    auto step = [](float v) { return v < 0 ? -1.0f : (v > 0 ? 1.0f : 0.0f); };
    if (GetButtonDown(horizontalAxis)) move.x = step(move.x);
    if (GetButtonDown(verticalAxis)) move.y = step(move.y);
    return move;
}

bool PointerInputModule::SendMoveEventToSelectedObject(std::string_view horizontalAxis, std::string_view verticalAxis,
                                                       NavigationRepeat repeat) {
    float time = static_cast<float>(RunContext::Current().GetTime().unscaledTime);
    Vec2 movement = RawMoveVector(horizontalAxis, verticalAxis);
    // Letting go of all directions resets the count, so the next press starts again with the long
    // first delay.
    if (ApproxEqual(movement.x, 0) && ApproxEqual(movement.y, 0)) {
        repeat.consecutiveMoveCount = 0;
        return false;
    }
    // A fresh press moves at once; a held one repeats, first after the
    // repeat delay, then at the rate of actions per second.
    bool allow = GetButtonDown(horizontalAxis) || GetButtonDown(verticalAxis);
    // A positive dot product means less than 90 degrees between this move and the last. Right (1,
    // 0) followed by Up (0, 1) gives 0, which counts as a new direction.
    bool similarDir = movement.x * repeat.lastMoveVector.x + movement.y * repeat.lastMoveVector.y > 0;
    if (!allow) {
        // With a delay of 0.5 and 10 actions per second, a press at time 0 moves and sets the
        // count to 1; the held key moves again after 0.5 s, which makes it 2, and from then on
        // after each further 0.1 s.
        float wait = similarDir && repeat.consecutiveMoveCount == 1 ? repeat.repeatDelay : 1.0f / repeat.actionsPerSecond;
        allow = time > repeat.prevActionTime + wait;
    }
    if (!allow) return false;
    AxisEventData axis = GetAxisEventData(movement.x, movement.y, 0.6f);
    if (axis.moveDir == MoveDirection::None) {
        repeat.consecutiveMoveCount = 0;
        return false;
    }
    // With nothing selected Execute does nothing, but the count, time and direction below are
    // still updated.
    Execute<IMoveHandler>(GetEventSystem().CurrentSelectedGameObject(), [&](IMoveHandler& h) { h.OnMove(axis); });
    repeat.consecutiveMoveCount = similarDir ? repeat.consecutiveMoveCount + 1 : 1;
    repeat.prevActionTime = time;
    repeat.lastMoveVector = movement;
    return axis.used;
}

// --- Pointer module -------------------------------------------------------------

PointerEventData* PointerInputModule::FindPointerData(int pointerId) const {
    auto it = pointerData_.find(pointerId);
    return it == pointerData_.end() ? nullptr : it->second.get();
}

// Relies on the enter target kept by the move and press steps, so it tells the state as last
// processed. An id with no data gives false.
bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* d = FindPointerData(pointerId);
    return d && d->pointerEnter;
}

// Finds the data of a pointer, or makes it when create is set. The created flag tells callers that
// there is no earlier position to measure a delta from.
PointerEventData* PointerInputModule::GetPointerData(int id, bool create, bool& created) {
    created = false;
    if (auto* d = FindPointerData(id)) return d;
    if (!create) return nullptr;
    created = true;
    if (!spareData_.empty()) {
        // A finger's data comes and goes with every tap: the table's entries are reused.
        auto node = std::move(spareData_.back());
        spareData_.pop_back();
        // A map key can only be changed while its node is outside the map. The key and pointerId
        // must both get the new id, as the data is later removed by its pointerId.
        node.key() = id;
        node.mapped()->Recycle();
        node.mapped()->pointerId = id;
        return pointerData_.insert(std::move(node)).position->second.get();
    }
    auto data = std::make_unique<PointerEventData>();
    data->pointerId = id;
    PointerEventData* raw = data.get();
    pointerData_[id] = std::move(data);
    return raw;
}

// Extracting the node takes the entry out of the table without freeing it. When enough spares are
// held the node is dropped here and its data is freed, so pointers to it must not be used
// afterwards.
void PointerInputModule::KeepSpare(std::map<int, std::unique_ptr<PointerEventData>>::iterator it) {
    auto node = pointerData_.extract(it);
    if (spareData_.size() < kSpareData) spareData_.push_back(std::move(node));
}

void PointerInputModule::RemovePointerData(int id) {
    if (auto it = pointerData_.find(id); it != pointerData_.end()) KeepSpare(it);
}

void PointerInputModule::ClearPointerData() {
    while (!pointerData_.empty()) KeepSpare(pointerData_.begin());
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
    bool created = false;
    PointerEventData* data = GetPointerData(touch.fingerId, true, created);
    data->Reset();
    // A finger without data counts as pressed whatever its phase, so one first seen as Ended is
    // both pressed and released in the same frame.
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    if (created) data->position = touch.position;
    // Must come before the position is overwritten: from (100, 50) to (110, 50) the delta is (10,
    // 0).
    data->delta = pressed ? Vec2{} : touch.position - data->position;
    data->position = touch.position;
    data->button = InputButton::Left;
    if (touch.phase == TouchPhase::Canceled) {
        // With no object under the finger, Release finds no click or drop target; the pressed
        // object still gets its pointer up.
        data->pointerCurrentRaycast.Clear();
    } else {
        GetEventSystem().RaycastAll(*data, raycastResultCache_);
        const RaycastResult* first = FindFirstRaycast(raycastResultCache_);
        data->pointerCurrentRaycast = first ? *first : RaycastResult{};
        raycastResultCache_.clear();
    }
    return data;
}

// A button may go down and up within one frame. That has its own state, so that Press and Release
// both run.
FramePressState PointerInputModule::StateForMouseButton(int button) const {
    const Input& in = RunContext::Current().GetInput();
    bool pressed = in.GetMouseButtonDown(button);
    bool released = in.GetMouseButtonUp(button);
    if (pressed && released) return FramePressState::PressedAndReleased;
    if (pressed) return FramePressState::Pressed;
    if (released) return FramePressState::Released;
    return FramePressState::NotChanged;
}

// Casts once, for the left button, and shares the position, delta and hit with the other two, as
// all three belong to one cursor.
PointerInputModule::MouseState PointerInputModule::GetMousePointerEventData(int id) {
    (void)id;
    const Input& in = RunContext::Current().GetInput();
    bool created = false;
    PointerEventData* left = GetPointerData(kMouseLeftId, true, created);
    left->Reset();
    Vec2 pos = in.MousePosition();
    // Makes the first delta zero instead of a jump from the default position.
    if (created) left->position = pos;
    left->delta = pos - left->position;
    left->position = pos;
    left->scrollDelta = {};
    left->button = InputButton::Left;
    GetEventSystem().RaycastAll(*left, raycastResultCache_);
    const RaycastResult* first = FindFirstRaycast(raycastResultCache_);
    // The hit is copied before the shared cache is emptied, as the pointer may lead into it.
    left->pointerCurrentRaycast = first ? *first : RaycastResult{};
    raycastResultCache_.clear();

    auto copyTo = [&](int pid, InputButton b) {
        bool c = false;
        PointerEventData* d = GetPointerData(pid, true, c);
        d->Reset();
        d->position = left->position;
        d->delta = left->delta;
        d->scrollDelta = left->scrollDelta;
        d->pointerCurrentRaycast = left->pointerCurrentRaycast;
        // This is the hover as the previous frame left it, since the left button's move step has
        // not run yet.
        d->pointerEnter = left->pointerEnter;
        d->button = b;
        return d;
    };
    PointerEventData* right = copyTo(kMouseRightId, InputButton::Right);
    PointerEventData* middle = copyTo(kMouseMiddleId, InputButton::Middle);
    return MouseState{{InputButton::Left, StateForMouseButton(0), left},
                      {InputButton::Right, StateForMouseButton(1), right},
                      {InputButton::Middle, StateForMouseButton(2), middle}};
}

// Compares squares: with a threshold of 10, a move of (6, 8) gives 100 and starts the drag, while
// (6, 7) gives 85 and does not.
bool PointerInputModule::ShouldStartDrag(Vec2 pressPos, Vec2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    Vec2 d = pressPos - currentPos;
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.GameObject());
}

// Once past the threshold, the begin event and the first drag event go out in the same frame. A
// pointer that did not move sends nothing, even in the middle of a drag.
void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging &&
        ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(GetEventSystem().pixelDragThreshold),
                        data.useDragThreshold)) {
        Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A press that turned into a drag is no click, even on an object that handles both.
        data.eligibleForClick = false;
    }
    if (data.dragging) {
        // A drag that starts on a press cancels the press (no click).
        if (data.PointerPress() && data.PointerPress() != data.pointerDrag.Get()) {
            Execute<IPointerUpHandler>(data.PointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            // Clearing the press here keeps Release from sending a second pointer up. When the
            // pressed object is also the dragged one, the press stays and its pointer up comes at
            // release.
            data.SetPointerPress(nullptr);
            data.rawPointerPress.Reset();
        }
        Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Only clears a selection and never makes one. Pressing inside the selected object keeps it, while
// pressing where nothing can be selected drops it.
void PointerInputModule::DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data) {
    SceneObject* selectHandler = GetEventHandler<ISelectHandler>(currentOverGo);
    EventSystem& es = GetEventSystem();
    if (selectHandler != es.CurrentSelectedGameObject()) es.SetSelectedGameObject(nullptr, &data);
}

void PointerInputModule::ClearSelection() {
    // Exits must go out before the data is cleared, because the list of hovered objects lives in
    // that data.
    for (auto& [id, data] : pointerData_) HandlePointerExitAndEnter(*data, nullptr);
    ClearPointerData();
    GetEventSystem().SetSelectedGameObject(nullptr);
}

// Starts a press: sends pointer down and records what Release and ProcessDrag need later. With
// touch set, the object is entered first, since a finger has no hover before it lands.
void PointerInputModule::Press(PointerEventData& data, SceneObject* currentOverGo, bool touch) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    // Set anew for each press, ahead of the potential drag event below, so a handler of that event
    // can turn the threshold off for this press.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Done before the pointer down event, so that a selection made by a down handler is not
    // undone.
    DeselectIfSelectionChanged(currentOverGo, data);
    if (touch && data.pointerEnter.Get() != currentOverGo) {
        HandlePointerExitAndEnter(data, currentOverGo);
        data.pointerEnter = Ref<SceneObject>(currentOverGo);
    }
    SceneObject* newPressed =
        ExecuteHierarchy<IPointerDownHandler>(currentOverGo, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Lets an object with a click handler alone be pressed. If a child takes the pointer down and
    // just its parent handles clicks, the child is recorded, and Release sends no click because
    // the two differ.
    if (!newPressed) newPressed = GetEventHandler<IPointerClickHandler>(currentOverGo);

    double time = RunContext::Current().GetTime().unscaledTime;
    if (newPressed && newPressed == data.LastPress()) {
        // Clock times are sums of frame steps; a microsecond of rounding must
        // not turn "0.3 s later" into "just under 0.3 s".
        double diff = time - data.clickTime;
        // Measured from the previous press, not the first of the series, so quick presses on one
        // object count 1, 2, 3 and so on; a slow one starts again at 1.
        data.clickCount = diff + 1e-6 < kClickInterval ? data.clickCount + 1 : 1;
    } else {
        data.clickCount = 1;
    }
    data.SetPointerPress(newPressed);
    data.rawPointerPress = Ref<SceneObject>(currentOverGo);
    data.clickTime = time;
    // The draggable object may be a different one from the pressed object, for example a list
    // around a button. ProcessDrag relies on this record.
    data.pointerDrag = Ref<SceneObject>(GetEventHandler<IDragHandler>(currentOverGo));
    if (SceneObject* drag = data.pointerDrag.Get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

// Ends a press in a fixed order: pointer up, then click or drop, then end drag, then the hover
// update. The press and drag records are cleared on the way, so the next press starts clean.
void PointerInputModule::Release(PointerEventData& data, SceneObject* currentOverGo, bool touch) {
    Execute<IPointerUpHandler>(data.PointerPress(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up from the object now under the pointer. Press on a button's label and release on
    // its icon, and both lead up to the same button, so it still counts as a click.
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(currentOverGo);
    if (data.PointerPress() && data.PointerPress() == clickHandler && data.eligibleForClick) {
        Execute<IPointerClickHandler>(data.PointerPress(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging) {
        ExecuteHierarchy<IDropHandler>(currentOverGo, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.SetPointerPress(nullptr);
    data.rawPointerPress.Reset();
    // The drag record is kept until here so that drop handlers run while the drag is still on.
    if (data.pointerDrag && data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag.Reset();
    if (touch) {
        // A lifted finger is over nothing any more.
        ExecuteHierarchy<IPointerExitHandler>(data.pointerEnter.Get(),
                                              [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        data.pointerEnter.Reset();
    } else if (currentOverGo != data.pointerEnter.Get()) {
        // Two calls, so the old hover is exited in full and the new chain entered in full, without
        // sparing a common root. For the left button the move step that follows then finds nothing
        // to do.
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void PointerInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
    SceneObject* currentOverGo = data.pointerCurrentRaycast.GameObject();
    // Press comes before Release so that a tap within one frame still gives a whole click.
    if (pressed) Press(data, currentOverGo, true);
    if (released) Release(data, currentOverGo, true);
}

void PointerInputModule::ProcessMousePress(const ButtonState& button) {
    PointerEventData& data = *button.data;
    SceneObject* currentOverGo = data.pointerCurrentRaycast.GameObject();
    if (button.PressedThisFrame()) Press(data, currentOverGo, false);
    if (button.ReleasedThisFrame()) Release(data, currentOverGo, false);
}

// --- Stock module ---------------------------------------------------------------

void StandaloneInputModule::UpdateModule() {
    lastMousePosition_ = mousePosition_;
    mousePosition_ = RunContext::Current().GetInput().MousePosition();
}

bool StandaloneInputModule::IsModuleSupported() const {
    const Input& in = RunContext::Current().GetInput();
    return in.MousePresent() || in.TouchSupported();
}

// Any sign of input will do: a submit or cancel press, a held arrow, mouse movement, a left press
// or a touch.
bool StandaloneInputModule::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    const Input& in = RunContext::Current().GetInput();
    Vec2 moved = mousePosition_ - lastMousePosition_;
    return GetButtonDown("Submit") || GetButtonDown("Cancel") || GetAxisRaw("Horizontal") != 0 ||
           GetAxisRaw("Vertical") != 0 || moved.x != 0 || moved.y != 0 || in.GetMouseButtonDown(0) ||
           in.TouchCount() > 0;
}

void StandaloneInputModule::ActivateModule() {
    // Both positions are made equal, so movement from before activation is not counted.
    mousePosition_ = lastMousePosition_ = RunContext::Current().GetInput().MousePosition();
    EventSystem& es = GetEventSystem();
    SceneObject* toSelect = es.CurrentSelectedGameObject();
    // An existing selection wins; the event system's first object is used only when there is none.
    if (!toSelect) toSelect = es.firstSelectedGameObject.Get();
    es.SetSelectedGameObject(toSelect);
}

void StandaloneInputModule::DeactivateModule() { ClearSelection(); }

void StandaloneInputModule::ProcessTouchEvents() {
    const Input& in = RunContext::Current().GetInput();
    for (const Touch& touch : in.Touches()) {
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        int id = data->pointerId;
        ProcessTouchPress(*data, pressed, released);
        // A lifted finger must skip the move step: Release has just sent its exit, and ProcessMove
        // would enter the object below again.
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            RemovePointerData(id);
        }
    }
}

// The left button alone drives hover and scrolling. Its press is handled before its move and drag,
// so those work with the press record of this frame.
void PointerInputModule::ProcessMouseButtons(MouseState& mouse) {
    ProcessMousePress(mouse.left);
    ProcessMove(*mouse.left.data);
    ProcessDrag(*mouse.left.data);
    ProcessMousePress(mouse.right);
    ProcessDrag(*mouse.right.data);
    ProcessMousePress(mouse.middle);
    ProcessDrag(*mouse.middle.data);
    PointerEventData& left = *mouse.left.data;
    if (!ApproxEqual(left.scrollDelta.x * left.scrollDelta.x + left.scrollDelta.y * left.scrollDelta.y, 0)) {
        ExecuteHierarchy<IScrollHandler>(left.pointerCurrentRaycast.GameObject(),
                                         [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

void StandaloneInputModule::ProcessMouseEvent(int id) {
    MouseState mouse = GetMousePointerEventData(id);
    ProcessMouseButtons(mouse);
}

void StandaloneInputModule::Process() {
    EventSystem& es = GetEventSystem();
    // Without focus neither keys nor pointers are handled, and the pointer data stays as it was.
    if (!es.IsFocused()) return;
    bool used = SendUpdateEventToSelectedObject();
    if (es.sendNavigationEvents) {
        if (!used)
            used |= SendMoveEventToSelectedObject(
                "Horizontal", "Vertical",
                {prevActionTime_, lastMoveVector_, consecutiveMoveCount_, inputActionsPerSecond_, repeatDelay_});
        // Each stage runs only if the ones before it left the event unused, so a move that was
        // used also holds back submit and cancel for this frame.
        if (!used) SendSubmitEventToSelectedObject("Submit", "Cancel");
    }
    const Input& in = RunContext::Current().GetInput();
    // Touch takes precedence: where it is supported, the mouse is not processed even if one is
    // present.
    if (in.TouchSupported()) {
        ProcessTouchEvents();
    } else if (in.MousePresent()) {
        ProcessMouseEvent();
    }
}

}  // namespace escape
