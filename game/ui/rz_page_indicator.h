#pragma once
// The row of dots under a page view, one per page, the current page's dot
// highlighted. Tapping a dot (with one finger) shows its page.
#include <cstdint>
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/event_data.h"
#include "engine/ui/material.h"
#include "engine/ui/ui_behaviour.h"
#include "game/ui/irz_page.h"

namespace escape {

class RZPageIndicator : public UIBehaviour {
public:
    std::shared_ptr<Sprite> defaultState;
    std::shared_ptr<Sprite> selectedState;
    bool interactive = true;
    float space = 0;
    float m_PageItemWidth = 0;
    float m_PageItemHeight = 0;
    std::shared_ptr<Material> material;
    int32_t m_prevPage = 0;
    Ref<RectTransform> m_layer;

    // The page view to drive (write-only in use; kept as a reference that
    // reads as absent once the view's component is gone).
    void SetiPage(IRZPage* page);

    // Adds `count` dots in a row centred on the indicator.
    void Build(int32_t count);
    void ShowPage(int32_t pageIndex);

private:
    void OnDotClick(SceneObject* go, PointerEventData& eventData);
    IRZPage* m_IPage = nullptr;
    Ref<Component> m_IPageLife;
};

}  // namespace escape
