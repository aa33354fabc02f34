#pragma once
// The 2D ray caster of each scene's main camera. A hit on an object that
// carries ray-cast filters is kept only when one of them accepts it, so an
// object that is not listening lets the pointer through to what lies behind.
#include <vector>

#include "engine/ui/physics2d_raycaster.h"
#include "game/ui/irz_raycast_filter.h"

namespace escape {

class RZ2DRaycaster : public Physics2DRaycaster {
public:
    RZ2DRaycaster();

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

    std::vector<RaycastResult> m_RaycastResults;      // reused every cast
    std::vector<IRZRaycastFilter*> m_RZRaycastFilters;  // reused every cast
    int32_t m_Count = 0;
};

}  // namespace escape
