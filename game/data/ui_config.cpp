/*
 * Keeps the UI records in a table that belongs to the current run, so each run has its own. Init
 * has to fill it before the first lookup; until then GetRZUIVo finds nothing, logs that and
 * returns null.
 */
#include "game/data/ui_config.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/data/vt_event.h"

namespace escape {

namespace {
struct UIConfigTable {
    std::map<int32_t, RZUIVo> m_UIMaps;
};
UIConfigTable& Table() { return RunContext::Current().Service<UIConfigTable>(); }

void Add(std::map<int32_t, RZUIVo>& maps, int32_t uiid, const char* url, int32_t order, bool isLink) {
    // Assignment, so a repeated id replaces the earlier record.
    maps[uiid] = RZUIVo::Create(uiid, url, order, isLink);
}
}  // namespace

void UIConfig::Init() {
    auto& maps = Table().m_UIMaps;
    // Clearing first lets Init run again, but record pointers handed out earlier then dangle.
    maps.clear();
    Add(maps, VTUIConfig::GameUI, "GameUI", 0, false);
    Add(maps, VTUIConfig::BagPanel, "BagPanel", 0, true);
    Add(maps, VTUIConfig::GameWinPanel, "GameWinPanel", 10, false);
    Add(maps, VTUIConfig::GameLosePanel, "GameLosePanel", 10, false);
    Add(maps, VTUIConfig::BagItemPanel, "BagItemPanel", 0, false);
    Add(maps, VTUIConfig::AnswerPanel, "AnswerPanel", 0, false);
    Add(maps, VTUIConfig::SetUpPanel, "SetUpPanel", 0, false);
    Add(maps, VTUIConfig::TipPanel, "TipPanel", 0, false);
    // Order 20 sets the guide apart from the win and lose panels at 10 and the other screens at 0.
    Add(maps, VTUIConfig::GuidePanel, "GuidePanel", 20, false);
}

const RZUIVo* UIConfig::GetRZUIVo(int32_t uiid) {
    const auto& maps = Table().m_UIMaps;
    auto it = maps.find(uiid);
    if (it == maps.end()) {
        Log::Error("UIConfig: no UI record for id " + std::to_string(uiid) +
                   (maps.empty() ? " (UIConfig::Init has not run)" : ""));
        return nullptr;
    }
    // Points into the map, so it stays valid until the next Init.
    return &it->second;
}

const std::map<int32_t, RZUIVo>& UIConfig::UIMaps() { return Table().m_UIMaps; }

}  // namespace escape
