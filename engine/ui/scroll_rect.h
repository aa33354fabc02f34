#pragma once
// A scroll view: the content rect moves inside the viewport when dragged,
// horizontally and/or vertically. A drag begins past the event system's drag
// threshold. After a release the content keeps its speed and slows down
// (inertia) and, when pulled past the edges, springs back (elastic).
// Movement is worked out in the after-update call.
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"

namespace escape {

class ScrollRect : public UIBehaviour,
                   public ICanvasElement,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: the scroll view's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of speed kept per second
    float scrollSensitivity = 1;
    UiEvent<Vec2> onValueChanged;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool Dragging() const { return dragging_; }
    RectTransform* ViewRect() const;

    Vec2 NormalizedPosition() const;
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetNormalizedPosition(int axis, float value);
    void StopMovement() { velocity_ = {}; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void Rebuild(CanvasUpdate executing) override;
    Component& ElementComponent() override { return *this; }

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

protected:
    void SetContentAnchoredPosition(Vec2 position);
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    static float RubberDelta(float overStretching, float viewSize);

    Rect viewBounds_;
    Rect contentBounds_;

private:
    bool LocalCursor(const PointerEventData& eventData, Vec2& out) const;
    void UpdatePrevData();

    Vec2 pointerStartLocalCursor_;
    Vec2 contentStartPosition_;
    Vec2 velocity_;
    Vec2 prevPosition_;
    Rect prevContentBounds_;
    Rect prevViewBounds_;
    bool dragging_ = false;
    bool scrolling_ = false;
};

}  // namespace escape
