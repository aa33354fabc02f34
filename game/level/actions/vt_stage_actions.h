#pragma once
// Level machines and stage transitions: jump to a stage, and hide or show the
// HUD's stage buttons for the machines' own reason.
#include "game/level/actions/vt_action.h"

namespace escape {

// Raises "ChangeStage" with 0 and Stage.
class VTSetStage : public VTAction {
public:
    FsmInt Stage;
    void OnEnter() override;
};

// Raises "VTUI_GameUI_VisbleStageBtnBox" with Visble and StageVisbleBox_Camera_Mask.
class VTCameraVisbleStageBox : public VTAction {
public:
    FsmBool Visble;
    void OnEnter() override;
};

}  // namespace escape
