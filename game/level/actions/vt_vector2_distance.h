#pragma once
// Stores the distance between the x,y parts of two vectors (z ignored).
#include "game/level/actions/vt_action.h"

namespace escape {

class VTVector2Distance : public VTAction {
public:
    FsmVector3 oneVariable;
    FsmVector3 towVariable;
    FsmFloat storeDistance;
    bool everyFrame = false;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void store();
};

}  // namespace escape
