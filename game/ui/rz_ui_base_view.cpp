/*
 * Attaches, activates and hides a view, leaving the canvas and the choice of controller to event
 * listeners.
 */
#include "game/ui/rz_ui_base_view.h"

#include "engine/core/scene_object.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_ui_base_ctrl.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

void RZUIBaseView::Show() {
    if (Owner()->Parent()) {
        Owner()->SetActive(true);
        return;
    }
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIAddCanvas, {RZArg(static_cast<Object*>(this))});
}

void RZUIBaseView::Hide() { Owner()->SetActive(false); }

void RZUIBaseView::CloseView() { RZEventManager::SP().ExecuteEvent(RZUIEvent::UIHide, {RZArg(m_uiID)}); }

void RZUIBaseView::Init(RZUIBaseCtrl* ctrl, const RZUIVo& vo) {
    m_ctrl = ctrl;
    m_uiID = vo.UIID;
    m_Oder = vo.Order;
}

void RZUIBaseView::OnDestroy() {
    // When the controller itself destroys the view, m_ctrl is already null here. CompareView keeps
    // a view that was replaced from resetting its successor.
    if (m_ctrl && m_ctrl->CompareView(this)) m_ctrl->DestoryUI();
    m_ctrl = nullptr;
}

}  // namespace escape
