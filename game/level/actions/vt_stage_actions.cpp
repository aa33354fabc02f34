/*
 * Turns a machine's parameters into events for listeners elsewhere: each action reads its value on
 * entering, raises one event with it and finishes in the same call.
 */
#include "game/level/actions/vt_stage_actions.h"

#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/level/vt_help_utils.h"

namespace escape {

void VTSetStage::OnEnter() {
    RZEventManager::SP().ExecuteEvent(VTEvent::ChangeStage, {RZArg(0), RZArg(Get(Stage))});
    Finish();
}

void VTCameraVisbleStageBox::OnEnter() {
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_VisbleStageBtnBox,
                                      {RZArg(Get(Visble)), RZArg(VTHelpUtils::StageVisbleBox_Camera_Mask)});
    Finish();
}

}  // namespace escape
