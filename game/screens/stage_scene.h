#pragma once
// The level select built from the level table: one button per level, made
// from the item template under m_Box in the table's Order, numbered from 1.
// The first tap on an open level selects it, a second tap starts it.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_file.h"
#include "game/data/level_vo.h"

namespace escape {

class StageItem;

class StageScene : public Component {
public:
    static constexpr const char* kWelcomeScene = "Welcome";

    // The level table's records by Order; built on the first start of the
    // run and kept (the table does not change while the game runs).
    static std::vector<LevelVo>& m_Lists();

    std::shared_ptr<ObjectTemplate> m_ItemPrefab;
    Ref<RectTransform> m_Box;
    Ref<StageItem> m_SelectedItem;

    void OnStart() override;
    // The selection step an item's tap calls.
    void OnSelected(StageItem* item);
    // Bound to the home button in the scene.
    void onClickHome();
};

}  // namespace escape
