#pragma once
// A scroll view that moves between whole pages: the children of its content.
// A drag that is long enough (over half the view) or fast enough (over 50
// pixels within 0.2 s) turns to the neighbouring page; the content then
// glides to the page and stops exactly on it.
#include <cstdint>
#include <optional>

#include "engine/ui/event_handlers.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_event.h"
#include "game/ui/irz_page.h"

namespace escape {

class RZPageIndicator;

class RZPageView : public ScrollRect, public IRZPage, public IPointerUpHandler, public IPointerExitHandler {
public:
    float m_dragTime = 0;
    bool m_drag = false;
    Vec2 m_end;
    int32_t m_totalPage = 0;
    int32_t m_currentPage = 0;
    bool _enableUpdate = false;
    Vec2 m_contentPos;
    std::optional<PointerEventData> m_dragEventData;
    Ref<RZPageIndicator> pageIndicator;
    float pageDamp = 0.2f;
    bool dragEnableOutSide = true;
    bool autoInit = true;
    UiEvent<> onScrollOver;
    UiEvent<> onPageChange;
    bool m_isIn = false;

    int32_t totalPage() const { return m_totalPage; }
    int32_t currentPage() const { return m_currentPage; }

    // Lays the pages out for paging and shows `page` at once.
    RZPageView* Init(int32_t page);
    void GotoPage(int32_t pageIndex, bool anim);
    void NextPage();
    void PrevPage();
    bool HasNextPage() const { return m_currentPage < m_totalPage; }
    bool HasPrevPage() const { return m_currentPage > 0; }
    void ShowPage(int32_t index) override { GotoPage(index, true); }

    void Rebuild(CanvasUpdate executing) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnLateUpdate() override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnApplicationFocus(bool focused) override;

private:
    bool HasRaycastGraphic() const;
    bool PageEnd(int32_t page, Vec2& end) const;
    void EndDragStep(const PointerEventData& eventData);
};

}  // namespace escape
