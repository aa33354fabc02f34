#pragma once
// The achievement scene: every achievement of the table in pages of m_Num
// slots, in ascending id order, earned ones with their picture and the others
// greyed out, in a page view opened at m_Page. Rebuilt from the table and the
// progress every time the scene is entered.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"

namespace escape {

class AchievementItem;
class RZButtonScale;
class RZPageView;

class AchievementScene : public Component {
public:
    static constexpr const char* kStageScene = "StageScene";

    // The page opened first (one per run, as a static of the game's classes is).
    static int& m_Page();

    std::shared_ptr<ObjectTemplate> m_PagePrefab;
    std::shared_ptr<ObjectTemplate> m_ItemPrefab;
    Ref<RZPageView> m_PageView;
    // Page buttons; the scene wires them to the page view.
    Ref<RZButtonScale> m_PreBtn;
    Ref<RZButtonScale> m_NextBtn;
    std::vector<Ref<AchievementItem>> m_Items;
    int m_Num = 12;

    void OnStart() override;
    // The back button: to the level select.
    void ClickBack();
};

}  // namespace escape
