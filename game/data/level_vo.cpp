#include "game/data/level_vo.h"

#include <algorithm>

namespace escape {

bool LevelVoCfgMgr::Init(const TextAsset* text) {
    if (!CCfg1KeyMgrTemplate::Init(text)) return false;
    LevelVoLists.clear();
    for (const auto& [id, level] : m_ItemTable) LevelVoLists.push_back(&level);
    // Stable, so that equal orders come in id order, the same on every run.
    std::stable_sort(LevelVoLists.begin(), LevelVoLists.end(),
                     [](const LevelVo* a, const LevelVo* b) { return a->Order < b->Order; });
    return true;
}

}  // namespace escape
