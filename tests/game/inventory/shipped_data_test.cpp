// The bag's shipped data fits together: every item's icon is in the item
// atlas, every item that combines has its combination, every drag picture an
// item names is a shipped template, and every combination names items of the
// table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "game/data/bag_item_combine_vo.h"
#include "game/data/bag_item_vo.h"
#include "tests/game/inventory/bag_world.h"

namespace escape {
namespace {

TEST(ShippedBagData, ItemsIconsAndCombinationsFitTogether) {
    testing::BagWorld world;
    for (const char* table : {"Configs/BagItemCfg.json", "Configs/BagItemCombineCfg.json"})
        world.assets.Write(std::string("Resources/") + table,
                           testing::ReadShipped(std::string("Resources/") + table));
    // The drag pictures come along from the shipped resources, where they must be.
    for (const auto& item : nlohmann::json::parse(testing::ReadShipped("Resources/Configs/BagItemCfg.json"))) {
        const std::string prefab = item.value("CustomPrefab", "");
        const std::filesystem::path shipped = std::filesystem::path(ESCAPE_ASSETS_DIR) / "Resources" / (prefab + ".json");
        if (!prefab.empty() && std::filesystem::is_regular_file(shipped))
            world.assets.Write("Resources/" + prefab + ".json", testing::ReadTextFile(shipped));
    }
    world.BootLevel();
    const auto& items = BagItemVoCfgMgr::SP().ItemTable();
    ASSERT_FALSE(items.empty());
    for (const auto& [id, item] : items) {
        SCOPED_TRACE("item " + std::to_string(id));
        EXPECT_NE(VTAtlasManager::SP().GetSprite(item.IconUrl, "ItemAtlas"), nullptr) << item.IconUrl;
        if (item.IsCanCombine) {
            EXPECT_TRUE(BagItemCombineVoCfgMgr::SP().Has(item.CombineItemID));
        }
        if (!item.CustomPrefab.empty()) {
            EXPECT_NE(RunContext::Current().GetResources().Load<ObjectTemplate>(item.CustomPrefab), nullptr);
        }
    }
    for (const auto& [id, combination] : BagItemCombineVoCfgMgr::SP().ItemTable()) {
        SCOPED_TRACE("combination " + std::to_string(id));
        EXPECT_TRUE(BagItemVoCfgMgr::SP().Has(combination.ItemID));
        EXPECT_EQ(combination.Items.size(), combination.ItemNums.size());
        for (int ingredient : combination.Items) {
            EXPECT_TRUE(BagItemVoCfgMgr::SP().Has(ingredient)) << ingredient;
        }
    }
}

}  // namespace
}  // namespace escape
