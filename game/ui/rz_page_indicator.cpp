/*
 * Builds a row of image dots and swaps two sprites to mark the current page. A click goes from the
 * dot to the page view through IRZPage, and the dots change only when ShowPage is called back
 * here. A dot's sibling index is its page number, so the dots must be the first children of this
 * object.
 */
#include "game/ui/rz_page_indicator.h"

#include "engine/core/run.h"
#include "engine/ui/image.h"
#include "game/ui/rz_event_trigger_listener.h"

namespace escape {

void RZPageIndicator::SetiPage(IRZPage* page) {
    m_IPage = page;
    // The interface pointer cannot tell when its object is gone, so a Ref to the same object is
    // kept beside it.
    m_IPageLife = Ref<Component>(dynamic_cast<Component*>(page));
}

void RZPageIndicator::Build(int32_t count) {
    if (!defaultState || !selectedState) return;
    Vec2 bounds = defaultState->LocalBounds().Size();
    m_PageItemWidth = bounds.x * 100;
    m_PageItemHeight = bounds.y * 100;
    if (count <= 0) return;
    RunContext& run = RunContext::Current();
    float step = m_PageItemWidth + space;
    for (int32_t i = 0; i < count; ++i) {
        SceneObject* go = run.CreateObject("PageItem", true);
        auto* image = go->AddComponent<Image>();
        if (interactive) {
            // The handler captures a Ref instead of this, so a click that arrives after the
            // indicator is gone does nothing.
            Ref<RZPageIndicator> self(this);
            RZEventTriggerListener::Get(go)->OnClick.Connect([self](SceneObject* dot, PointerEventData& e) {
                if (RZPageIndicator* indicator = self.Get()) indicator->OnDotClick(dot, e);
            });
        }
        image->sprite = i == m_prevPage ? selectedState : defaultState;
        if (material) image->material = material;
        RectTransform* rt = go->GetRectTransform();
        rt->sizeDelta = {m_PageItemWidth, m_PageItemHeight};
        go->SetParent(Owner(), false);
        go->SetName("PageItem");
        rt->SetLocalScale({1, 1, 1});
        // Centres the row on 0: three dots with a step of 20 land at -20, 0 and 20.
        rt->anchoredPosition = {step * static_cast<float>(i) - step * static_cast<float>(count - 1) * 0.5f, 0};
    }
}

void RZPageIndicator::ShowPage(int32_t pageIndex) {
    // Build already gives the dot at m_prevPage the selected sprite, so showing that page needs no
    // work.
    if (pageIndex == m_prevPage) return;
    Transform* t = GetTransform();
    auto dot = [t](int32_t index) -> Image* {
        Transform* child = index >= 0 ? t->GetChild(static_cast<size_t>(index)) : nullptr;
        return child ? child->Owner()->GetComponent<Image>() : nullptr;
    };
    // Indices without a dot are skipped rather than read past the row.
    if (Image* old = dot(m_prevPage)) old->SetSprite(defaultState);
    if (Image* now = dot(pageIndex)) now->SetSprite(selectedState);
    m_prevPage = pageIndex;
}

void RZPageIndicator::OnDotClick(SceneObject* go, PointerEventData&) {
    if (!m_IPage || (m_IPageLife.WasSet() && !m_IPageLife)) return;
    if (RunContext::Current().GetInput().TouchCount() > 1) return;
    m_IPage->ShowPage(static_cast<int32_t>(go->GetTransform()->SiblingIndex()));
}

}  // namespace escape
