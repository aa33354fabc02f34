/*
 * Turns a stage number into a camera position, a global variable for machines and a button state
 * for the HUD. Init must run first, as it finds the camera and the variable and reads the
 * interval. Transform then stores the clamped stage and calls the subclass's transformLogic, which
 * decides whether the buttons update now or later.
 */
#include "game/level/vt_stage_transition_base.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/fsm/fsm_variables.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_config.h"
#include "game/data/vt_event.h"
#include "game/level/vt_help_utils.h"

namespace escape {

namespace {

Camera* MainCameraOfRun() {
    RZDirector* director = RZDirector::SP();
    // The director's camera comes first; Camera::Main() serves runs without a director or whose
    // director has no camera.
    if (director && director->MainCamera()) return director->MainCamera();
    return Camera::Main();
}
}  // namespace

std::string VTStageTransitionBase::where(const char* className) const {
    return std::string(className) + " on \"" + Owner()->Path() + "\" in the scene \"" +
           RunContext::Current().Scenes().Active().name + "\"";
}

void VTStageTransitionBase::Init(int stage, int totalStage) {
    m_TotalStage = std::max(1, totalStage);
    m_Camera = MainCameraOfRun();
    m_Interval = VTConfig::SP().VTStageTransitionInterval();
    m_PMCurStage = GlobalFsmVariables().Find(kCurStageVariable, FsmVarType::Int);
    // Set outright: the equality rule of setCurStage would keep a start stage
    // of 0 (the value before Init) unclamped, with the camera left of stage 1.
    m_CurStage = std::clamp(stage, 1, m_TotalStage);
    if (m_PMCurStage) m_PMCurStage->value = m_CurStage;
    // The subclass hook runs once the camera, interval and stage are set, and before the first
    // camera placement.
    init();
    updateCamera();
    updateGUIStageBtn();
}

void VTStageTransitionBase::setCurStage(int stage) {
    if (stage == m_CurStage) return;
    m_CurStage = std::clamp(stage, 1, std::max(1, m_TotalStage));
    if (m_PMCurStage) m_PMCurStage->value = m_CurStage;
}

int VTStageTransitionBase::Transform(int stage) {
    if (stage == m_CurStage) return m_CurStage;
    setCurStage(stage);
    if (transformLogic()) updateGUIStageBtn();
    return m_CurStage;
}

void VTStageTransitionBase::updateCamera() {
    if (Camera* camera = m_Camera.Get()) {
        escape::Transform* t = camera->GetTransform();
        Vec3 p = t->Position();
        // Stage 1 sits at x 0, so with an interval of 8.55 stage 3 puts the camera at 17.1. Its y
        // and z are kept.
        t->SetPosition(Vec3(m_Interval * static_cast<float>(m_CurStage - 1), p.y, p.z));
    }
    // Sent even when there is no camera, so that the end of the switch still reaches the HUD.
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_VisbleStageBtnBox,
                                      {RZArg(true), RZArg(VTHelpUtils::StageVisbleBox_Switch_Mask)});
}

void VTStageTransitionBase::updateGUIStageBtn() {
    int state;
    // With three stages the states are 0 on the first, 1 on the second and 2 on the last; a single
    // stage gives -1.
    if (m_TotalStage < 2) {
        state = -1;
    } else if (m_CurStage < 2) {
        state = 0;
    } else if (m_CurStage < m_TotalStage) {
        state = 1;
    } else {
        state = 2;
    }
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_UpdateStageBtn, {RZArg(state)});
}

}  // namespace escape
