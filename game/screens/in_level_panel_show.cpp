/*
 * Shows a panel according to its parent: with one it is simply activated, without one it is first
 * offered over the event bus.
 */
#include "game/screens/in_level_panel_show.h"

#include "engine/core/scene_object.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/ui/rz_ui_base_view.h"

namespace escape {

void ShowInLevelPanel(RZUIBaseView& view) {
    if (view.Owner()->Parent()) {
        view.Owner()->SetActive(true);
        return;
    }
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_AddChild, {RZArg(static_cast<Object*>(&view))});
    // Getting a parent is the only sign that a listener took the panel.
    if (!view.Owner()->Parent()) view.RZUIBaseView::Show();
}

}  // namespace escape
