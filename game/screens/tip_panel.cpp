/*
 * Sends the tip panel's show through the shared in-level path and raises ShowRectADS before the
 * base close.
 */
#include "game/screens/tip_panel.h"

#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/screens/in_level_panel_show.h"

namespace escape {

void TipPanel::Show() { ShowInLevelPanel(*this); }

void TipPanel::CloseView() {
    RZEventManager::SP().ExecuteEvent(VTEvent::ShowRectADS);
    RZUIBaseView::CloseView();
}

}  // namespace escape
