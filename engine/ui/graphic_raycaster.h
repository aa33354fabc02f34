#pragma once
// Finds the graphics of a canvas under a pointer, topmost (drawn last)
// first. Only active graphics that are ray-cast targets take part.
#include "engine/ui/base_raycaster.h"

namespace escape {

class Canvas;
class Graphic;

class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* EventCamera() const override;
    int PriorityGroup() const override { return 1; }
    int SortLayerPriority() const override;
    int SortOrderPriority() const override;

    Canvas* GetCanvas() const;

private:
    std::vector<Graphic*> graphics_;  // reused between casts
};

}  // namespace escape
