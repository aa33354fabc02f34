/*
 * Hands its scene object to the controller under UIID, which must be registered before the object
 * is created; otherwise an error is logged and nothing is linked.
 */
#include "game/ui/rz_ui_link.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/ui/rz_ui_mananger.h"

namespace escape {

void RZUILink::OnCreate() {
    RZUIBaseCtrl* ctrl = RZUIMananger::SP().GetUICtrl(UIID);
    if (!ctrl) {
        Log::Error("RZUILink on \"" + Owner()->Path() + "\": no controller is registered under UI id " +
                   std::to_string(UIID));
        return;
    }
    ctrl->Link(Owner());
}

}  // namespace escape
