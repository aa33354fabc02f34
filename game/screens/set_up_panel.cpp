#include "game/screens/set_up_panel.h"

#include "engine/core/scene_object.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"

namespace escape {

void SetUpPanel::Show() {
    if (Owner()->Parent()) {
        Owner()->SetActive(true);
        return;
    }
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_AddChild, {RZArg(static_cast<Object*>(this))});
    // Outside a level no HUD takes it; left without a parent it would be on no canvas.
    if (!Owner()->Parent()) RZUIBaseView::Show();
}

}  // namespace escape
