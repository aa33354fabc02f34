#pragma once
// An item that can be in the bag.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_codec.h"
#include "game/data/cfg_1key_mgr_template.h"

namespace escape {

struct BagItemVo : ITabItemWith1Key<int> {
    int ID = 0;
    std::string IconUrl;  // sprite in the item atlas
    bool IsUse = false;
    std::vector<std::string> UseTarget;  // drop targets that accept the item
    bool IsShow = false;
    std::string ShowUrl;
    bool IsCanCombine = false;
    int CombineItemID = 0;  // the combination record to try
    bool IsCanDecompose = false;
    int DecomposeItemID = 0;
    bool IsPile = false;
    int NumPile = 0;
    std::string Sound;
    std::string CustomPrefab;  // template of a custom drag entry; empty for the default
    std::optional<std::vector<std::string>> Triggers;  // absent when the table gives none

    int GetKey1() const { return ID; }
    // A copy whose lists are the copy's own.
    BagItemVo Clone() const { return *this; }

    static constexpr auto JsonFields() {
        return json::Fields(
            json::Field("ID", &BagItemVo::ID), json::Field("IconUrl", &BagItemVo::IconUrl),
            json::Field("IsUse", &BagItemVo::IsUse), json::Field("UseTarget", &BagItemVo::UseTarget),
            json::Field("IsShow", &BagItemVo::IsShow), json::Field("ShowUrl", &BagItemVo::ShowUrl),
            json::Field("IsCanCombine", &BagItemVo::IsCanCombine),
            json::Field("CombineItemID", &BagItemVo::CombineItemID),
            json::Field("IsCanDecompose", &BagItemVo::IsCanDecompose),
            json::Field("DecomposeItemID", &BagItemVo::DecomposeItemID), json::Field("IsPile", &BagItemVo::IsPile),
            json::Field("NumPile", &BagItemVo::NumPile), json::Field("Sound", &BagItemVo::Sound),
            json::Field("CustomPrefab", &BagItemVo::CustomPrefab), json::Field("Triggers", &BagItemVo::Triggers));
    }
};

class BagItemVoCfgMgr : public CCfg1KeyMgrTemplate<BagItemVoCfgMgr, int, BagItemVo> {};

}  // namespace escape
