/*
 * Builds the pages of achievement slots from the record table when the scene starts, and returns
 * to the level-select scene on a back click. Records fill the pages in table order, and the user's
 * progress decides how a slot looks. The page view is initialised last, once its pages exist.
 */
#include "game/screens/achievement_scene.h"

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/ads/vt_ads_manager.h"
#include "game/core/rz_director.h"
#include "game/data/achievement_vo.h"
#include "game/data/vt_user_data_manager.h"
#include "game/screens/achievement_item.h"
#include "game/ui/rz_page_view.h"

namespace escape {

namespace {
struct FirstPage {
    int page = 0;
};
}  // namespace

// Kept in a service of the run, so the value outlives this scene; it is 0 at first.
int& AchievementScene::m_Page() { return RunContext::Current().Service<FirstPage>().page; }

void AchievementScene::OnStart() {
    VTADSManager::HideBanner(VTADSManager::BannerAdsID());
    RZPageView* pageView = m_PageView.Get();
    RectTransform* content = pageView && pageView->content ? pageView->content.Get() : nullptr;
    if (!content || !m_PagePrefab || !m_ItemPrefab || m_Num <= 0) {
        Log::Error("AchievementScene: needs a page view with a content, both templates and a positive m_Num");
        return;
    }
    const auto& records = AchievementVoCfgMgr::SP().AchievementVoLists;
    const size_t n = records.size();
    const size_t perPage = static_cast<size_t>(m_Num);
    // Rounds up: 20 records at 9 a page give (20 + 8) / 9 = 3 pages, and no records give none. The
    // check above keeps perPage from being 0.
    const size_t pages = (n + perPage - 1) / perPage;
    auto& users = VTUserDataManager::SP();
    m_Items.clear();
    size_t next = 0;
    for (size_t p = 0; p < pages; ++p) {
        SceneObject* page = Instantiate(*m_PagePrefab, content, false);
        if (!page) return;
        // The page view turns to a page by its anchored position: side by side, one page width apart.
        if (RectTransform* rect = page->GetRectTransform()) {
            // With pages 700 wide, the third page (p = 2) sits at x 1400.
            rect->anchoredPosition.x = rect->Size().x * static_cast<float>(p);
            rect->ApplyLayout();
        }
        // next runs on across pages, while slot starts again on each; the last page may stay
        // partly filled.
        for (size_t slot = 0; slot < perPage && next < n; ++slot, ++next) {
            const AchievementVo* record = records[next];
            SceneObject* go = Instantiate(*m_ItemPrefab, page->GetTransform(), false);
            AchievementItem* item = go ? go->GetComponent<AchievementItem>() : nullptr;
            if (!item) {
                Log::Error("AchievementScene: the slot template makes no AchievementItem");
                if (go) RunContext::Current().Objects().Destroy(go);
                // The loop still advances next, so this record is left out and m_Items has no
                // entry for it.
                continue;
            }
            // The empty path makes the slot draw itself as unearned.
            item->SetAchievementImage(users.IsAchievement(record->ID) ? record->Path : std::string());
            m_Items.emplace_back(item);
        }
    }
    pageView->Init(m_Page());
}

void AchievementScene::ClickBack() {
    if (RZDirector* director = RZDirector::SP())
        director->LoadScene(kStageScene);
    else
        RunContext::Current().Scenes().LoadScene(kStageScene);
}

}  // namespace escape
