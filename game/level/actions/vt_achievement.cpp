/*
 * Raises the achievement event with the configured ID when the state is entered, then finishes.
 */
#include "game/level/actions/vt_achievement.h"

#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"

namespace escape {

void VTAchievement::OnEnter() {
    RZEventManager::SP().ExecuteEvent(VTEvent::Achievement, {RZArg(Get(AchievementID))});
    Finish();
}

}  // namespace escape
