#pragma once
// The data that travels with events: what the pointer is over, where it was
// pressed, what it pressed, entered and drags, its clicks.
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace escape {

class BaseRaycaster;

// One hit of a ray cast, with what decides its drawing order.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    int index = 0;          // position in the caster's own result list
    int depth = 0;          // UI graphics: drawing depth (higher is on top)
    int sortingLayer = 0;   // sorting value of the layer
    int sortingOrder = 0;
    Vec3 worldPosition;
    Vec2 screenPosition;

    SceneObject* GameObject() const { return gameObject.Get(); }
    bool IsValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
    void Reset() { used = false; }
    // The object selected when the event was made.
    Ref<SceneObject> selectedObject;
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };
enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the last frame
    Vec2 pressPosition;  // where it went down
    Vec2 scrollDelta;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<SceneObject> pointerEnter;     // the object the pointer is over (that took enter)
    Ref<SceneObject> rawPointerPress;  // what was hit when it went down
    Ref<SceneObject> pointerDrag;      // what receives the drag events
    std::vector<Ref<SceneObject>> hovered;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;  // unscaled seconds of the last press
    bool useDragThreshold = true;
    bool dragging = false;
    InputButton button = InputButton::Left;

    SceneObject* PointerPress() const { return pointerPress_.Get(); }
    // The pressed object; the previous one becomes lastPress.
    void SetPointerPress(SceneObject* object) {
        if (pointerPress_.Get() == object) return;
        lastPress_ = pointerPress_;
        pointerPress_ = Ref<SceneObject>(object);
    }
    SceneObject* LastPress() const { return lastPress_.Get(); }

    Camera* enterEventCamera() const { return CameraOf(pointerCurrentRaycast); }
    Camera* pressEventCamera() const { return CameraOf(pointerPressRaycast); }

    // Back to a fresh pointer's state, keeping the room of its hovered list.
    void Recycle() {
        std::vector<Ref<SceneObject>> keep;
        keep.swap(hovered);
        keep.clear();
        *this = PointerEventData();
        hovered.swap(keep);
    }

    bool IsPointerMoving() const { return delta.x * delta.x + delta.y * delta.y > 0; }
    bool IsScrolling() const { return scrollDelta.x * scrollDelta.x + scrollDelta.y * scrollDelta.y > 0; }

private:
    static Camera* CameraOf(const RaycastResult& r);
    Ref<SceneObject> pointerPress_;
    Ref<SceneObject> lastPress_;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    Vec2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

}  // namespace escape
