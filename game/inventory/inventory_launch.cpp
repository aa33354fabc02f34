/*
 * Sets up the bag at launch: it builds the two bag controllers from their UI records and gives
 * them to the UI manager, and it loads the item atlas and both tables into their managers.
 */
#include "game/inventory/inventory_launch.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/data/bag_item_combine_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/ui_config.h"
#include "game/data/vt_event.h"
#include "game/inventory/bag_item_panel.h"
#include "game/inventory/bag_panel.h"
#include "game/inventory/vt_atlas_manager.h"
#include "game/ui/rz_ui_mananger.h"

namespace escape {

namespace {
constexpr const char* kBagItemCfgPath = "Configs/BagItemCfg";

// Works for a manager whose SP().Init takes the table's text; a false from Init is passed on like
// a failed load.
template <class Mgr>
bool LoadTable(const char* path) {
    auto text = RunContext::Current().GetResources().LoadText(path);
    if (!text) {
        Log::Error(std::string("Inventory: the table \"") + path + "\" could not be loaded");
        return false;
    }
    return Mgr::SP().Init(text.get());
}
}  // namespace

void RegisterInventoryUICtrls() {
    auto& ui = RZUIMananger::SP();
    // The UI record is dereferenced at once, so it must exist by now. The constructor also
    // subscribes to the bag's events, so pick-ups are heard from here on.
    ui.RegisterUICtrl(VTUIConfig::BagPanel, std::make_unique<BagPanelCtrl>(*UIConfig::GetRZUIVo(VTUIConfig::BagPanel)));
    ui.RegisterUICtrl(VTUIConfig::BagItemPanel,
                      std::make_unique<BagItemPanelCtrl>(*UIConfig::GetRZUIVo(VTUIConfig::BagItemPanel)));
}

bool LoadInventoryData() {
    VTAtlasManager::SP().LoadAtlas(VTAtlasManager::kItemAtlas);
    // Both loads run before the results are joined; a single && over the calls would skip the
    // second table after a failure of the first.
    bool items = LoadTable<BagItemVoCfgMgr>(kBagItemCfgPath);
    bool combinations = LoadTable<BagItemCombineVoCfgMgr>(kBagItemCombineCfgPath);
    return items && combinations;
}

}  // namespace escape
