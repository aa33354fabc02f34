#pragma once
// A ray caster finds what lies under a pointer for the event system. Enabled
// casters register themselves. Hits of a higher priority group lie above
// those of a lower one whatever their depth: UI canvases (group 1) above the
// scene (group 0).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/core_fwd.h"
#include "engine/ui/event_data.h"

namespace escape {

class BaseRaycaster : public Component {
public:
    // Appends the hits under the pointer, topmost first.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    virtual Camera* EventCamera() const = 0;
    // Larger groups lie above smaller ones.
    virtual int PriorityGroup() const { return 0; }
    // Within a group: a later sorting layer, then a larger sorting order lies above.
    virtual int SortLayerPriority() const { return 0; }
    virtual int SortOrderPriority() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace escape
