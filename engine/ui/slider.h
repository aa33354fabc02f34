#pragma once
// A slider between minValue and maxValue (0 to 1 by default). Pressing or
// dragging on it moves the value to the pointer; the fill and handle rects
// follow the value. onValueChanged is raised when the value changes.
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace escape {

class Slider : public UIBehaviour,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    UiEvent<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    // Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v) { SetValue(Lerp(minValue, maxValue, v)); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

    // The value as read from data ("m_Value").
    float m_Value = 0;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool MayDrag(const PointerEventData& eventData) const;
    bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float value_ = 0;
    bool initialised_ = false;
};

}  // namespace escape
