#pragma once
// Base of the UI toolkit's own components.
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace escape {

class UIBehaviour : public Component {
public:
    RectTransform* GetRectTransform() const { return Owner() ? Owner()->GetRectTransform() : nullptr; }
    bool IsActive() const { return IsActiveAndEnabled(); }
};

}  // namespace escape
