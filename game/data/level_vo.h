#pragma once
// One level of the level table, and the manager with the list sorted by Order.
#include <string>
#include <vector>

#include "engine/json/json_codec.h"
#include "game/data/cfg_1key_mgr_template.h"

namespace escape {

struct LevelVo : ITabItemWith1Key<std::string> {
    std::string ID;      // "s" and the level's number
    std::string Path;    // the level's scene
    int Order = 0;       // position in lists, ascending
    int AnswerID = 0;    // key of the tip record and of the answer group
    std::string NextID;  // the level opened after this one; empty at the end of a chain
    int LockType = 0;    // non-zero: only a forced unlock opens it
    std::string Img;

    const std::string& GetKey1() const { return ID; }
    LevelVo Clone() const { return *this; }

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("ID", &LevelVo::ID), json::Field("Path", &LevelVo::Path),
                            json::Field("Order", &LevelVo::Order), json::Field("AnswerID", &LevelVo::AnswerID),
                            json::Field("NextID", &LevelVo::NextID), json::Field("LockType", &LevelVo::LockType),
                            json::Field("Img", &LevelVo::Img));
    }
};

class LevelVoCfgMgr : public CCfg1KeyMgrTemplate<LevelVoCfgMgr, std::string, LevelVo> {
public:
    // Every level, sorted by Order; filled by a successful load.
    std::vector<const LevelVo*> LevelVoLists;

    bool Init(const TextAsset* text) override;
};

}  // namespace escape
