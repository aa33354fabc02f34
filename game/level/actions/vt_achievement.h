#pragma once
// Earns an achievement: raises "Achievement" with AchievementID.
#include "game/level/actions/vt_action.h"

namespace escape {

class VTAchievement : public VTAction {
public:
    FsmInt AchievementID;
    void OnEnter() override;
};

}  // namespace escape
