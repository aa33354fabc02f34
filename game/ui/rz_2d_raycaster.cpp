/*
 * Runs the base 2D cast into a scratch list, then passes on the hits that their objects' filters
 * allow. Both scratch vectors are members, so their capacity carries over between casts.
 */
#include "game/ui/rz_2d_raycaster.h"

namespace escape {

RZ2DRaycaster::RZ2DRaycaster() {
    m_RaycastResults.reserve(64);
    m_RZRaycastFilters.reserve(64);
}

void RZ2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Physics2DRaycaster::Raycast(eventData, m_RaycastResults);
    for (const RaycastResult& hit : m_RaycastResults) {
        SceneObject* go = hit.GameObject();
        if (!go) continue;
        for (auto& c : go->Components()) {
            // A component awaiting destruction has no say; if it was the sole filter, the hit
            // counts as unfiltered.
            if (c->IsDestroyRequested()) continue;
            if (auto* filter = dynamic_cast<IRZRaycastFilter*>(c.get())) m_RZRaycastFilters.push_back(filter);
        }
        m_Count = static_cast<int32_t>(m_RZRaycastFilters.size());
        if (m_Count == 0) {
            resultAppendList.push_back(hit);
        } else {
            for (IRZRaycastFilter* filter : m_RZRaycastFilters) {
                if (filter->IsRaycastValid()) {
                    resultAppendList.push_back(hit);
                    // One acceptance is enough, and stopping here keeps the hit from being added
                    // twice.
                    break;
                }
            }
        }
        // Otherwise this hit's filters would also judge the next one.
        m_RZRaycastFilters.clear();
    }
    m_RaycastResults.clear();
}

}  // namespace escape
