/*
 * Keeps attached views sorted under the canvas object and gives the engine canvas its camera and
 * sorting layer. After init() subscribes, views and their controllers drive it through the add and
 * remove events.
 */
#include "game/ui/rz_ui_canvas.h"

#include <algorithm>
#include <climits>

#include "engine/core/run.h"
#include "engine/render/sorting_layers.h"
#include "game/core/rz_engine_config.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

escape::Canvas* RZUICanvas::Canvas() {
    if (!m_Canvas) m_Canvas = GetComponent<escape::Canvas>();
    return m_Canvas.Get();
}

escape::Camera* RZUICanvas::Camera() {
    escape::Canvas* c = Canvas();
    return c ? c->WorldCamera() : nullptr;
}

void RZUICanvas::SetCamera(escape::Camera* camera) {
    escape::Canvas* c = Canvas();
    if (!c || c->WorldCamera() == camera) return;
    c->SetWorldCamera(camera);
    const char* layer = RZEngineConfig::RZUICanavsSortingLayer;
    // A layer value of 0 counts as a missing layer.
    if (RunContext::Current().Service<SortingLayers>().LayerValue(layer) != 0) {
        c->sortingLayerName = layer;
    } else {
        c->sortingLayerName = "Default";
        c->sortingOrder = INT_MAX;
    }
}

void RZUICanvas::init() {
    if (escape::Canvas* c = Canvas()) c->renderMode = RenderMode::ScreenSpaceCamera;
    auto& bus = RZEventManager::SP();
    bus.AddEvent<&RZUICanvas::_onAddCanvas>(RZUIEvent::UIAddCanvas, this);
    bus.AddEvent<&RZUICanvas::_onRemoveCanvas>(RZUIEvent::UIRemoveCanvas, this);
}

void RZUICanvas::OnDestroy() {
    // The run or the bus may already be gone at shutdown, so both are looked up in a way that can
    // yield null. Otherwise the bus must drop this object, or it would call a destroyed one.
    if (RunContext* run = RunContext::CurrentOrNull()) {
        if (auto* bus = run->FindService<RZEventManager>()) bus->RemoveAllEvent(this);
    }
}

void RZUICanvas::_onAddCanvas(const std::string&, RZArgs args) {
    RZUIBaseView* view = args.empty() ? nullptr : args[0].AsObject<RZUIBaseView>();
    if (!view) return;
    // Once the view has a parent, its Show() only activates it and sends no further add event.
    view->Owner()->SetParent(Owner(), false);
    m_Views.emplace_back(view);
    // Empty references must go before the sort, whose comparison dereferences both sides.
    std::erase_if(m_Views, [](const Ref<RZUIBaseView>& v) { return !v; });
    // Equal orders keep their order of attachment: orders 0 and 5 plus a new 0 put the new view
    // second.
    std::stable_sort(m_Views.begin(), m_Views.end(),
                     [](const Ref<RZUIBaseView>& a, const Ref<RZUIBaseView>& b) { return a->m_Oder < b->m_Oder; });
    for (size_t i = 0; i < m_Views.size(); ++i) m_Views[i]->GetTransform()->SetSiblingIndex(i);
}

void RZUICanvas::_onRemoveCanvas(const std::string&, RZArgs args) {
    RZUIBaseView* view = args.empty() ? nullptr : args[0].AsObject<RZUIBaseView>();
    if (!view) return;
    auto it = std::find_if(m_Views.begin(), m_Views.end(), [view](const Ref<RZUIBaseView>& v) { return v.Get() == view; });
    // Only the list entry goes here; DestoryUI destroys the object after sending this event.
    if (it != m_Views.end()) m_Views.erase(it);
}

}  // namespace escape
