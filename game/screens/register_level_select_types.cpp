/*
 * Enters the level select components in the global ClassRegistry, pairing string names with member
 * pointers so that data can reach fields and methods by name. The widget types go in first, and
 * the entries are made in one guarded block.
 */
#include "game/screens/register_level_select_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/fixed_level_list.h"
#include "game/screens/num_stage_item.h"
#include "game/screens/stage_scene.h"
#include "game/screens/welcome.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_button_toggle.h"
#include "game/ui/rz_widget_types.h"

namespace escape {

void RegisterLevelSelectTypes() {
    static std::once_flag once;
    // Later calls return at once, and a concurrent caller waits until the first has finished. If
    // the block throws, the flag stays unset and the next call runs it from the start.
    std::call_once(once, [] {
        RegisterRZWidgetTypes();
        auto& r = ClassRegistry::Global();
        r.Register<Welcome>("Welcome")
            .Field("m_SoundToggle", &Welcome::m_SoundToggle)
            .Method("ClickStart", &Welcome::ClickStart);
        // InitData is pure virtual, so no plain StageItem can be made; the entry is the base that
        // NumStageItem names.
        r.Register<StageItem>("StageItem");
        r.Register<NumStageItem>("NumStageItem")
            .Base<StageItem>()
            .Field("m_NumTxt", &NumStageItem::m_NumTxt)
            .Field("m_SelectedImg", &NumStageItem::m_SelectedImg)
            .Field("m_NormaledColor", &NumStageItem::m_NormaledColor)
            .Field("m_SelectedColor", &NumStageItem::m_SelectedColor)
            .Field("m_DisableColor", &NumStageItem::m_DisableColor);
        // m_SelectedItem has no entry: taps set it in OnSelected.
        r.Register<StageScene>("StageScene")
            .Field("m_ItemPrefab", &StageScene::m_ItemPrefab)
            .Field("m_Box", &StageScene::m_Box)
            .Method("onClickHome", &StageScene::onClickHome);
        r.Register<ItemSpecification>("ItemSpecification")
            .Method("OnButtonClickUp", &ItemSpecification::OnButtonClickUp)
            .Method("End", &ItemSpecification::End);
    });
}

}  // namespace escape
