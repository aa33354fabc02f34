#pragma once
// Placed in a scene on a view that belongs to the scene: when its object is
// created, the controller registered under UIID takes this object's view.
#include <cstdint>

#include "engine/core/component.h"

namespace escape {

class RZUILink : public Component {
public:
    int32_t UIID = 0;
    void OnCreate() override;
};

}  // namespace escape
