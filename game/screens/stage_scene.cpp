/*
 * Builds the level buttons from the sorted level table and the player's progress, then handles
 * their taps. OnStart sorts the table on first use, makes one item per record and gives it a
 * callback into OnSelected, which either moves the selection or starts the level.
 */
#include "game/screens/stage_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/ads/vt_ads_manager.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/screens/stage_item.h"

namespace escape {

namespace {
// Lives in the run context and not in the scene, so entering the scene again reuses the list. The
// flag, unlike a test for an empty list, also keeps an empty table from being read again.
struct SortedLevels {
    bool built = false;
    std::vector<LevelVo> levels;
};
}  // namespace

std::vector<LevelVo>& StageScene::m_Lists() { return RunContext::Current().Service<SortedLevels>().levels; }

void StageScene::OnStart() {
    VTADSManager::HideBanner(VTADSManager::BannerAdsID());
    auto& sorted = RunContext::Current().Service<SortedLevels>();
    if (!sorted.built) {
        sorted.built = true;
        for (const auto& [id, record] : LevelVoCfgMgr::SP().ItemTable()) sorted.levels.push_back(record);
        // Levels with equal Order stay in the sequence in which the table gave them.
        std::stable_sort(sorted.levels.begin(), sorted.levels.end(),
                         [](const LevelVo& a, const LevelVo& b) { return a.Order < b.Order; });
    }
    RectTransform* box = m_Box.Get();
    if (!box || !m_ItemPrefab) {
        Log::Error("StageScene: needs m_Box and m_ItemPrefab");
        return;
    }
    auto& users = VTUserDataManager::SP();
    int n = 1;
    for (const LevelVo& level : sorted.levels) {
        SceneObject* go = Instantiate(*m_ItemPrefab, box, false);
        StageItem* item = go ? go->GetComponent<StageItem>() : nullptr;
        if (!item) {
            Log::Error("StageScene: the item template makes no StageItem");
            if (go) RunContext::Current().Objects().Destroy(go);
            return;
        }
        std::optional<UserLevelData> entry = users.GetLevelData(level.ID);
        // The number is the position in the sorted list, not Order: Orders 10, 20 and 40 show as
        // 1, 2 and 3. A level without a progress entry gets 0, locked.
        item->InitData(level.ID, n++, entry ? entry->Type : 0);
        // The Ref is resolved at the tap, so a scene that no longer resolves is skipped.
        item->OnSelectedHanld = [self = Ref<StageScene>(this)](StageItem* tapped) {
            if (StageScene* scene = self.Get()) scene->OnSelected(tapped);
        };
    }
}

// Tapping A selects it, tapping B then clears A and selects B, and tapping B again starts B's
// level.
void StageScene::OnSelected(StageItem* item) {
    if (!item) return;
    if (StageItem* selected = m_SelectedItem.Get()) {
        if (selected == item) {
            LevelManager::SP().CreateLevel(item->LevelID());
            return;
        }
        selected->SetSelectType(0);
    }
    m_SelectedItem = Ref<StageItem>(item);
    item->SetSelectType(1);
}

void StageScene::onClickHome() { LevelManager::LoadScene(kWelcomeScene); }

}  // namespace escape
