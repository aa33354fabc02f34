#pragma once
// An achievement, and the manager with the list sorted by ID.
#include <string>
#include <vector>

#include "engine/json/json_codec.h"
#include "game/data/cfg_1key_mgr_template.h"

namespace escape {

struct AchievementVo : ITabItemWith1Key<int> {
    int ID = 0;
    std::string Path;  // picture of the achievement card

    int GetKey1() const { return ID; }

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("ID", &AchievementVo::ID), json::Field("Path", &AchievementVo::Path));
    }
};

class AchievementVoCfgMgr : public CCfg1KeyMgrTemplate<AchievementVoCfgMgr, int, AchievementVo> {
public:
    // Every achievement, sorted by ID; filled by a successful load.
    std::vector<const AchievementVo*> AchievementVoLists;

    bool Init(const TextAsset* text) override {
        if (!CCfg1KeyMgrTemplate::Init(text)) return false;
        AchievementVoLists.clear();
        // The table is an ordered map by ID already.
        for (const auto& [id, vo] : m_ItemTable) AchievementVoLists.push_back(&vo);
        return true;
    }
};

}  // namespace escape
