/*
 * Turns a pointer position into a sorted list of the 2D colliders beneath it. Raycast converts the
 * position through the camera on the same object, asks the physics world for the colliders at that
 * point, gives each one the sorting values of its sprite and appends the results topmost first.
 * The two member buffers are overwritten by each cast that reaches the query and carry nothing
 * from one to the next.
 */
#include "engine/ui/physics2d_raycaster.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace escape {

Camera* Physics2DRaycaster::EventCamera() const { return GetComponent<Camera>(); }

int Physics2DRaycaster::SortOrderPriority() const {
    Camera* cam = EventCamera();
    // The cast drops the fraction, so depths 1.2 and 1.8 give the same priority.
    return cam ? static_cast<int>(cam->depth) : 0;
}

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Camera* cam = EventCamera();
    if (!cam || !cam->IsActiveAndEnabled()) return;
    // A camera sees only through its viewport.
    if (!cam->PixelRect().Contains(eventData.position)) return;
    Vec3 world = cam->ScreenToWorldPoint(Vec3(eventData.position, 0));
    // A collider's layer must be in both masks; the default eventMask of -1 has all bits set and
    // leaves the choice to the camera.
    Physics2D::Current().OverlapPointNonAlloc(world.xy(), hits_, cam->cullingMask & eventMask);
    if (maxRayIntersections > 0 && hits_.size() > static_cast<size_t>(maxRayIntersections)) {
        hits_.resize(static_cast<size_t>(maxRayIntersections));
    }
    auto& layers = RunContext::Current().Service<SortingLayers>();
    float camZ = cam->GetTransform()->Position().z;
    sorted_.clear();
    for (size_t i = 0; i < hits_.size(); ++i) {
        Collider2D* c = hits_[i];
        RaycastResult r;
        r.gameObject = Ref<SceneObject>(c->Owner());
        r.module = Ref<BaseRaycaster>(this);
        Vec3 p = c->GetTransform()->Position();
        r.distance = p.z - camZ;
        r.worldPosition = {world.x, world.y, p.z};
        r.screenPosition = eventData.position;
        r.index = static_cast<int>(i);
        SpriteRenderer* sr = c->Owner()->GetComponent<SpriteRenderer>();
        // The object's own renderer goes first, so a child's sprite decides the order only when
        // the object has none.
        if (!sr) sr = c->Owner()->GetComponentInChildren<SpriteRenderer>();
        if (sr && sr->Enabled()) {
            r.sortingLayer = layers.LayerValue(sr->sortingLayerName);
            r.sortingOrder = sr->sortingOrder;
            // Replaces the collider's distance, since the sprite may sit on a child at another
            // depth.
            r.distance = sr->GetTransform()->Position().z - camZ;
        }
        sorted_.push_back(r);
    }
    // A stable insertion sort in place: a point hits a few colliders, and std::stable_sort would take a buffer.
    auto above = [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.distance < b.distance;
    };
    for (size_t i = 1; i < sorted_.size(); ++i) {
        // Swaps only when strictly above, so equal results keep the order of the query.
        for (size_t j = i; j > 0 && above(sorted_[j], sorted_[j - 1]); --j) std::swap(sorted_[j], sorted_[j - 1]);
    }
    for (size_t i = 0; i < sorted_.size(); ++i) {
        // Replaces the query index set earlier with the place after sorting. The caller's list is
        // only added to, so entries already in it stay.
        sorted_[i].index = static_cast<int>(i);
        resultAppendList.push_back(sorted_[i]);
    }
}

}  // namespace escape
