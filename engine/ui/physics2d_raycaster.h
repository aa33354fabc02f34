#pragma once
// Finds the 2D colliders under a pointer through the camera on its own
// object. The topmost sprite comes first: a later sorting layer, then a
// larger sorting order, then nearer the camera; a collider without a sprite
// renderer sorts as the default layer at order 0.
#include <vector>

#include "engine/ui/base_raycaster.h"

namespace escape {

class Collider2D;

class Physics2DRaycaster : public BaseRaycaster {
public:
    int eventMask = -1;            // object layers that take part
    int maxRayIntersections = 0;   // 0: every hit; otherwise at most this many

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* EventCamera() const override;
    int PriorityGroup() const override { return 0; }
    int SortOrderPriority() const override;

private:
    std::vector<Collider2D*> hits_;  // reused between casts
    std::vector<RaycastResult> sorted_;
};

}  // namespace escape
