/*
 * Turns free scrolling into whole-page steps. Init aligns the content and sets the page range, and
 * a drag is then left to ScrollRect until its release reaches EndDragStep, which may choose a
 * neighbouring page. GotoPage stores the target position in m_end, and OnLateUpdate moves the
 * content there and raises onScrollOver. The flags m_drag and _enableUpdate decide what moves the
 * content in a frame: the drag, the glide or nothing.
 */
#include "game/ui/rz_page_view.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/ui/graphic.h"
#include "game/ui/rz_page_indicator.h"

namespace escape {

namespace {
int TouchCount() { return RunContext::Current().GetInput().TouchCount(); }
}  // namespace

// A drag starts only if this object itself has a Graphic that takes raycasts.
bool RZPageView::HasRaycastGraphic() const {
    auto* g = GetComponent<Graphic>();
    return g && g->raycastTarget;
}

// The target is the page's negated position: a page at x = 800 is shown with the content at x =
// -800. On failure end is left untouched, so callers keep their old target.
bool RZPageView::PageEnd(int32_t page, Vec2& end) const {
    RectTransform* c = content.Get();
    Transform* child = c && page >= 0 ? c->GetChild(static_cast<size_t>(page)) : nullptr;
    if (!child || !child->IsRect()) return false;
    end = -static_cast<RectTransform*>(child)->anchoredPosition;
    return true;
}

RZPageView* RZPageView::Init(int32_t page) {
    RectTransform* c = content.Get();
    if (!c) return this;
    if (horizontal) {
        c->pivot = {0, 0.5f};
    } else if (vertical) {
        c->pivot = {0.5f, 1};
    }
    // This is the index of the last page, not a count: three children give 2, and none give -1,
    // which keeps HasNextPage false on page 0.
    m_totalPage = static_cast<int32_t>(c->ChildCount()) - 1;
    // With no page at all there is nothing to show; page 0 stays current.
    page = m_totalPage < 0 ? 0 : std::clamp(page, 0, m_totalPage);
    m_currentPage = page;
    if (PageEnd(page, m_end)) c->anchoredPosition = m_end;
    if (RZPageIndicator* indicator = pageIndicator.Get()) {
        indicator->SetiPage(this);
        indicator->Build(m_totalPage + 1);
        indicator->ShowPage(page);
    }
    return this;
}

void RZPageView::Rebuild(CanvasUpdate executing) {
    if (executing != CanvasUpdate::PostLayout) return;
    ScrollRect::Rebuild(executing);
    // Init reads the children's positions, so it waits until layout is done. Clearing the flag
    // first limits this to one run; while the flag is still set, an earlier explicit Init is
    // overridden by page 0.
    if (autoInit) {
        autoInit = false;
        Init(0);
    }
}

void RZPageView::GotoPage(int32_t pageIndex, bool anim) {
    m_drag = false;
    if (pageIndex == m_currentPage) return;
    m_currentPage = pageIndex;
    if (!PageEnd(pageIndex, m_end)) {
        // A page that does not exist keeps the old target instead of reading past the pages.
        Log::Warning("RZPageView on \"" + Owner()->Path() + "\": there is no page " + std::to_string(pageIndex));
    }
    _enableUpdate = true;
    onPageChange.Invoke();
    if (RZPageIndicator* indicator = pageIndicator.Get()) indicator->ShowPage(pageIndex);
    // Without animation the content jumps to the target and the glide is switched off, so
    // onScrollOver is not raised.
    if (!anim) {
        _enableUpdate = false;
        if (RectTransform* c = content.Get()) c->anchoredPosition = m_end;
    }
}

void RZPageView::NextPage() {
    if (m_currentPage < m_totalPage) GotoPage(m_currentPage + 1, true);
}

void RZPageView::PrevPage() {
    if (m_currentPage > 0) GotoPage(m_currentPage - 1, true);
}

void RZPageView::OnScroll(PointerEventData&) {}

void RZPageView::OnBeginDrag(PointerEventData& eventData) {
    if (TouchCount() > 1 || !HasRaycastGraphic() || eventData.button != InputButton::Left) return;
    m_drag = true;
    // Prepares the glide that follows the release: OnLateUpdate ignores it while m_drag is set,
    // then uses it to bring the content back if no page is turned.
    _enableUpdate = true;
    m_isIn = true;
    if (RectTransform* c = content.Get()) m_contentPos = c->anchoredPosition;
    m_dragTime = static_cast<float>(RunContext::Current().GetTime().realtimeSinceStartup);
    ScrollRect::OnBeginDrag(eventData);
}

void RZPageView::OnDrag(PointerEventData& eventData) {
    if (TouchCount() > 1) return;
    if (!dragEnableOutSide && !m_isIn) return;
    // Kept so that OnApplicationFocus can finish the drag when no release arrives.
    m_dragEventData = eventData;
    if (HasRaycastGraphic()) ScrollRect::OnDrag(eventData);
}

void RZPageView::OnPointerExit(PointerEventData&) { m_isIn = false; }

void RZPageView::OnPointerUp(PointerEventData& eventData) { EndDragStep(eventData); }

void RZPageView::OnEndDrag(PointerEventData& eventData) { EndDragStep(eventData); }

void RZPageView::OnApplicationFocus(bool focused) {
    if (focused) return;
    m_isIn = false;
    // The stored event may belong to a drag that has already ended; the m_drag check in
    // EndDragStep then drops it.
    if (m_dragEventData) {
        PointerEventData last = *m_dragEventData;
        EndDragStep(last);
    }
}

// Pointer up and end of drag both land here. The first call clears m_drag and the second returns
// at once, so a release turns one page at most.
void RZPageView::EndDragStep(const PointerEventData& eventData) {
    if (!HasRaycastGraphic() || eventData.button != InputButton::Left || !m_drag) return;
    m_drag = false;
    PointerEventData copy = eventData;
    ScrollRect::OnEndDrag(copy);

    float d = horizontal ? eventData.pressPosition.x - eventData.position.x
                         : eventData.pressPosition.y - eventData.position.y;
    float elapsed = static_cast<float>(RunContext::Current().GetTime().realtimeSinceStartup) - m_dragTime;
    bool next = false, prev = false;
    // A flick is judged by the pointer: pressed at x = 300 and released at 240 within 0.1 s, moved
    // is -60 and the next page follows. Vertically, a positive move means next.
    if (std::fabs(d) > 50 && elapsed < 0.2f) {
        float moved = horizontal ? eventData.position.x - eventData.pressPosition.x
                                 : eventData.position.y - eventData.pressPosition.y;
        if (horizontal) {
            prev = moved >= 0.5f;
            next = moved <= -0.5f;
        } else {
            next = moved >= 0.5f;
            prev = moved <= -0.5f;
        }
    } else if (RectTransform* c = content.Get()) {
        // A slower drag is judged by how far the content moved. In a view 800 wide, going from 0
        // to -450 passes -400 and turns to the next page, while -300 does not.
        Vec2 moved = c->anchoredPosition - m_contentPos;
        RectTransform* view = ViewRect();
        Vec2 size = view ? view->Size() : Vec2{};
        if (horizontal) {
            prev = moved.x > size.x / 2;
            next = moved.x < -size.x / 2;
        } else {
            next = moved.y > size.y / 2;
            prev = moved.y < -size.y / 2;
        }
    }
    if (next && m_currentPage < m_totalPage) {
        GotoPage(m_currentPage + 1, true);
    } else if (prev && m_currentPage > 0) {
        GotoPage(m_currentPage - 1, true);
    }
}

void RZPageView::OnLateUpdate() {
    if (m_drag) {
        ScrollRect::OnLateUpdate();
        return;
    }
    if (!_enableUpdate) return;
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 pos = c->anchoredPosition;
    float diff = horizontal ? std::fabs(pos.x - m_end.x) : std::fabs(pos.y - m_end.y);
    // Each frame covers pageDamp of the remaining way: at 0.2 a gap of 100 becomes 80, then 64.
    // That alone would only creep closer, so the last unit is a snap.
    if (diff > 1) {
        c->anchoredPosition = Lerp(pos, m_end, pageDamp);
    } else {
        c->anchoredPosition = m_end;
        _enableUpdate = false;
        onScrollOver.Invoke();
    }
}

}  // namespace escape
