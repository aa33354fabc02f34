/*
 * Switches touches off or on at one of two points, the input module or the main camera's ray
 * caster, and passes over whichever is not there.
 */
#include "game/level/actions/vt_touch_ban.h"

#include "engine/core/camera.h"
#include "engine/ui/physics2d_raycaster.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/ui/rz_input_module.h"

namespace escape {

Physics2DRaycaster* VTMainCameraRaycaster() {
    RZDirector* director = RZDirector::SP();
    Camera* camera = director ? director->MainCamera() : nullptr;
    return camera ? camera->GetComponent<Physics2DRaycaster>() : nullptr;
}

void VTTouchBan::OnEnter() {
    const bool ban = Get(Ban);
    if (Get(IsGlobal)) {
        RZDirector* director = RZDirector::SP();
        if (RZInputModule* module = director ? director->RZInputModule() : nullptr) module->SetBan(ban);
    } else {
        if (Physics2DRaycaster* caster = VTMainCameraRaycaster()) caster->SetEnabled(!ban);
        // The event carries the opposite of Ban, whether touches are allowed: Ban true sends
        // false, as VTGameEnd does when a level ends.
        RZEventManager::SP().ExecuteEvent(VTEvent::GameTouchBan, {RZArg(!ban)});
    }
    Finish();
}

}  // namespace escape
