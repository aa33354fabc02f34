#pragma once
// A combination of bag items, loaded from "Configs/BagItemCombineCfg".
#include <vector>

#include "engine/json/json_codec.h"
#include "game/data/cfg_1key_mgr_template.h"

namespace escape {

inline constexpr const char* kBagItemCombineCfgPath = "Configs/BagItemCombineCfg";

struct BagItemCombineVo : ITabItemWith1Key<int> {
    int ID = 0;                 // a BagItemVo::CombineItemID
    int ItemID = 0;             // the item the combination makes
    std::vector<int> Items;     // the ingredient item ids
    std::vector<int> ItemNums;  // how many of each ingredient, at the same index

    int GetKey1() const { return ID; }

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("ID", &BagItemCombineVo::ID), json::Field("ItemID", &BagItemCombineVo::ItemID),
                            json::Field("Items", &BagItemCombineVo::Items),
                            json::Field("ItemNums", &BagItemCombineVo::ItemNums));
    }
};

class BagItemCombineVoCfgMgr : public CCfg1KeyMgrTemplate<BagItemCombineVoCfgMgr, int, BagItemCombineVo> {};

}  // namespace escape
