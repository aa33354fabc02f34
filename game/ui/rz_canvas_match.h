#pragma once
// Sets the canvas scaler on its object from the engine configuration and the
// director's screen adaptation, before the first frame.
#include "engine/core/component.h"

namespace escape {

class RZCanvasMatch : public Component {
public:
    void OnStart() override;
};

}  // namespace escape
