#pragma once
// Bans or allows touches: globally through the input module (the UI
// included), or only for the level's objects through the main camera's 2D ray
// caster, telling the HUD with "GameTouchBan".
#include "game/level/actions/vt_action.h"

namespace escape {

class Physics2DRaycaster;

class VTTouchBan : public VTAction {
public:
    FsmBool IsGlobal;
    FsmBool Ban;

    void OnEnter() override;
};

// The 2D ray caster on the director's main camera, or nullptr.
Physics2DRaycaster* VTMainCameraRaycaster();

}  // namespace escape
