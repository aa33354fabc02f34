#pragma once
// Destroys the target object, at once or after a delay; the machine goes on
// at once either way.
#include "game/level/actions/vt_action.h"

namespace escape {

class VTDestroySelf : public VTAction {
public:
    VTSceneRef<FsmOwnerDefault> gameObject;
    FsmFloat delay = 0.0f;

    void Reset() override;
    void OnInit() override;
    void OnEnter() override;
};

}  // namespace escape
