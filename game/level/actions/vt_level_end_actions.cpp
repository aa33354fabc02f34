#include "game/level/actions/vt_level_end_actions.h"

#include "engine/ui/physics2d_raycaster.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/level/actions/vt_touch_ban.h"
#include "game/level/level_ending.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

VTGameWin::VTGameWin() : VTGameEnd(true, VTUIConfig::GameWinPanel) {}
VTGameLose::VTGameLose() : VTGameEnd(false, VTUIConfig::GameLosePanel) {}

void VTGameEnd::OnEnter() {
    // First what must not outlast the level: an item still under the finger
    // goes with it, not back into the bag (the drag manager listens).
    LevelEnding::Get().ending();
    if (Physics2DRaycaster* caster = VTMainCameraRaycaster()) caster->SetEnabled(false);
    RZEventManager& events = RZEventManager::SP();
    events.ExecuteEvent(VTEvent::GameTouchBan, {RZArg(false)});
    if (m_Win) events.ExecuteEvent(VTEvent::LevelWin);
    if (std::shared_ptr<Sprite> picture = Get(sprite))
        events.ExecuteEvent(RZUIEvent::UIUserData, {RZArg(m_Panel), RZArg(picture)});
    events.ExecuteEvent(RZUIEvent::UIShow, {RZArg(m_Panel)});
    events.ExecuteEvent(VTEvent::GameOver);
    Finish();
}

}  // namespace escape
