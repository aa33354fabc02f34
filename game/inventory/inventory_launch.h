#pragma once
// The inventory's parts of the game's launch: the two bag controllers, and
// the bag's data: the item atlas, the item table and then the combinations
// (whose records name items of that table).
namespace escape {

// Registers BagPanelCtrl (UI id 2) and BagItemPanelCtrl (UI id 5); UIConfig::Init() comes first.
void RegisterInventoryUICtrls();
// Loads "SpriteAtlas/ItemAtlas", "Configs/BagItemCfg" and "Configs/BagItemCombineCfg";
// false when a table fails to load (each failure is logged).
bool LoadInventoryData();

}  // namespace escape
