#include "game/inventory/drag_component.h"

#include "engine/core/scene_object.h"
#include "engine/ui/scroll_rect.h"
#include "game/inventory/drag_manager.h"
#include "game/inventory/i_drag.h"

namespace escape {

void DragComponent::start() {
    m_IDrag = nullptr;
    for (auto& c : Owner()->Components()) {
        if (c->IsDestroyRequested()) continue;
        if (auto* drag = dynamic_cast<IDrag*>(c.get())) {
            m_IDrag = drag;
            break;
        }
    }
}

void DragComponent::startDrag() {
    if (!m_IDrag) return;
    std::shared_ptr<DragDataInfo> drag = m_IDrag->StartDrag();
    if (drag) DragManager::SP().StartDrag(std::move(drag));
}

void ScrollRectDragComponent::start() {
    DragComponent::start();
    SceneObject* parent = Owner()->Parent();
    m_ScrollRect = parent ? parent->GetComponentInParent<ScrollRect>() : nullptr;
}

void ScrollRectDragComponent::OnBeginDrag(PointerEventData& eventData) {
    // From where the finger went down: the event system begins a drag only
    // past its own threshold, which must not add to the pull.
    m_OffsetNum = eventData.pressPosition.y;
    if (ScrollRect* scroll = m_ScrollRect.Get()) scroll->OnBeginDrag(eventData);
}

void ScrollRectDragComponent::OnDrag(PointerEventData& eventData) {
    ScrollRect* scroll = m_ScrollRect.Get();
    float pulled = m_OffsetNum - eventData.position.y;
    if (pulled < 0) pulled = -pulled;
    if (pulled >= m_Threshold) {
        // The scroll view gets no more of this gesture; it is ended here so
        // that it does not stay in its dragging state (and springs back).
        eventData.pointerDrag = nullptr;
        if (scroll) scroll->OnEndDrag(eventData);
        startDrag();
        return;
    }
    if (scroll) scroll->OnDrag(eventData);
}

void ScrollRectDragComponent::OnEndDrag(PointerEventData& eventData) {
    if (ScrollRect* scroll = m_ScrollRect.Get()) scroll->OnEndDrag(eventData);
}

}  // namespace escape
