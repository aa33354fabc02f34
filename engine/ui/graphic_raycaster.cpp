/*
 * Casts a screen point against one canvas. Collect walks the hierarchy below the caster in drawing
 * order and lists the graphics the point may reach; Raycast then tests each rectangle, asks the
 * graphic itself, and appends the hits topmost first. The list is a member refilled on every cast,
 * so its raw pointers mean nothing after the cast that filled it.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/run.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"

namespace escape {

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

// An overlay canvas has no camera, so null here is a normal answer and is passed on to
// Graphic::Raycast.
Camera* GraphicRaycaster::EventCamera() const {
    Canvas* c = GetCanvas();
    if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return c->WorldCamera();
}

int GraphicRaycaster::SortLayerPriority() const {
    Canvas* c = GetCanvas();
    return c ? RunContext::Current().Service<SortingLayers>().LayerValue(c->sortingLayerName) : 0;
}

int GraphicRaycaster::SortOrderPriority() const {
    Canvas* c = GetCanvas();
    return c ? c->sortingOrder : 0;
}

namespace {

// Graphics in drawing order (parents before children, siblings in order)
// that the point can reach: a RectMask2D hides everything below it outside
// its rectangle. Nested canvases with their own caster are left to it.
void Collect(SceneObject* o, const GraphicRaycaster* self, const Canvas& canvas, Vec2 point,
             std::vector<Graphic*>& out) {
    if (!o->ActiveInHierarchy() || o->IsDestroyRequested()) return;
    // A nested caster that is disabled does not cut the walk, so its graphics are then collected
    // by this one.
    if (o != self->Owner()) {
        if (auto* other = o->GetComponent<GraphicRaycaster>(); other && other->IsActiveAndEnabled()) return;
    }
    // This runs before the object's own graphics are added, so a mask also hides the graphics that
    // sit beside it.
    if (auto* mask = o->GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        RectTransform* rt = o->GetRectTransform();
        if (rt && !rt->LocalRect().Contains(canvas.ScreenToLocal(*rt, point))) return;
    }
    for (const auto& c : o->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && !c->IsDestroyRequested() && g->Enabled()) out.push_back(g);
    }
    for (Transform* child : o->GetTransform()->Children()) Collect(child->Owner(), self, canvas, point, out);
}

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !Owner()) return;
    graphics_.clear();
    Collect(Owner(), this, *canvas, eventData.position, graphics_);
    Camera* cam = EventCamera();
    int layer = SortLayerPriority();
    // The list may already hold hits of other casters; only the part from here on is reversed and
    // numbered.
    size_t first = resultAppendList.size();
    for (size_t i = 0; i < graphics_.size(); ++i) {
        Graphic* g = graphics_[i];
        RectTransform* rt = g->GetRectTransform();
        if (!g->raycastTarget || !rt) continue;
        Vec2 local = canvas->ScreenToLocal(*rt, eventData.position);
        if (!rt->LocalRect().Contains(local)) continue;
        if (!g->Raycast(eventData.position, cam)) continue;
        RaycastResult r;
        r.gameObject = Ref<SceneObject>(g->Owner());
        r.module = Ref<BaseRaycaster>(this);
        // Depth is the place among all collected graphics, hit or not. With three collected and
        // hits on the first and last, the depths are 0 and 2; after the reversal 2 comes first
        // with index 0, then 0 with index 1.
        r.depth = static_cast<int>(i);
        r.sortingLayer = layer;
        r.sortingOrder = canvas->sortingOrder;
        r.screenPosition = eventData.position;
        r.worldPosition = rt->TransformPoint(Vec3(local));
        resultAppendList.push_back(r);
    }
    // Drawn last lies on top: the hits came in drawing order.
    std::reverse(resultAppendList.begin() + static_cast<std::ptrdiff_t>(first), resultAppendList.end());
    for (size_t i = first; i < resultAppendList.size(); ++i) resultAppendList[i].index = static_cast<int>(i - first);
}

}  // namespace escape
