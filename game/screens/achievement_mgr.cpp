/*
 * Turns achievement events into saved progress and one waiting record. onAchievement stores a new
 * id and replaces the waiting record, which GetAchievementVo hands over once.
 */
#include "game/screens/achievement_mgr.h"

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"

namespace escape {

AchievementMgr::~AchievementMgr() {
    // The bus is reached only while a run exists, as this object may be destroyed after it.
    if (m_Listening && RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
}

void AchievementMgr::Init() {
    if (m_Listening) return;
    m_Listening = true;
    RZEventManager::SP().AddEvent<&AchievementMgr::onAchievement>(VTEvent::Achievement, this);
}

std::optional<AchievementVo> AchievementMgr::GetAchievementVo() {
    std::optional<AchievementVo> vo = std::move(m_CurAchievementVo);
    // A moved-from optional still counts as holding a value, so it has to be reset.
    m_CurAchievementVo.reset();
    return vo;
}

void AchievementMgr::onAchievement(const std::string&, RZArgs args) {
    if (args.empty() || !args[0].IsInt()) return;
    int id = args[0].AsInt();
    auto& users = VTUserDataManager::SP();
    if (users.IsAchievement(id)) return;
    users.SetAchievement(id);
    const AchievementVo* record = AchievementVoCfgMgr::SP().GetConfig(id);
    if (!record)
        Log::Warning("Achievement " + std::to_string(id) + " is earned but \"Configs/AchievementCfg\" has no row for it");
    // An id without a row also clears a record that was still waiting.
    m_CurAchievementVo = record ? std::optional<AchievementVo>(*record) : std::nullopt;
}

}  // namespace escape
