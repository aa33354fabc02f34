#pragma once
// Drag handles. DragComponent turns its object's IDrag into the drag in
// progress; ScrollRectDragComponent sits on an item of a scroll view and lets
// small movements scroll the view while a vertical pull of m_Threshold screen
// pixels from where the finger went down lifts the item out as a drag.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace escape {

class IDrag;
class ScrollRect;

class DragComponent : public Component {
public:
    IDrag* m_IDrag = nullptr;  // a component of the same object

    void OnStart() override { start(); }

protected:
    // Takes m_IDrag; derived handles extend it.
    virtual void start();
    // Asks m_IDrag for the drag and makes it the drag in progress.
    virtual void startDrag();
};

class ScrollRectDragComponent : public DragComponent,
                                public IBeginDragHandler,
                                public IDragHandler,
                                public IEndDragHandler {
public:
    Ref<ScrollRect> m_ScrollRect;
    float m_Threshold = 55;
    float m_OffsetNum = 0;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void start() override;
};

}  // namespace escape
