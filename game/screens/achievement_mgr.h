#pragma once
// Earned achievements: the first time "Achievement" names an id it is stored
// in the progress, and its record waits for the next achievement card, which
// takes it. Only the latest one waits; the waiting record is not saved.
#include <optional>
#include <string>

#include "game/core/rz_arg.h"
#include "game/core/rz_singleton.h"
#include "game/data/achievement_vo.h"

namespace escape {

class AchievementMgr : public RZSingleton<AchievementMgr> {
public:
    ~AchievementMgr();

    // Subscribes to "Achievement"; once per run.
    void Init();
    // The waiting record, which is cleared.
    std::optional<AchievementVo> GetAchievementVo();
    void ResetAchievementVo() { m_CurAchievementVo.reset(); }

    // A copy: the table's records may be reloaded while one waits.
    std::optional<AchievementVo> m_CurAchievementVo;

private:
    void onAchievement(const std::string& tag, RZArgs args);
    bool m_Listening = false;
};

}  // namespace escape
