#pragma once
// A sales-channel-specific addition to a scene.
#include <map>
#include <string>

#include "engine/json/json_codec.h"
#include "game/data/cfg_1key_mgr_template.h"

namespace escape {

struct ChannelInfoVo : ITabItemWith1Key<int> {
    int ID = 0;
    int Type = -1;  // -1 not given; 1 Info is an object template; 0 Info is a component class
    std::string Info;
    std::map<std::string, std::string> Others;  // settings for the added component

    int GetKey1() const { return ID; }

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("ID", &ChannelInfoVo::ID), json::Field("Type", &ChannelInfoVo::Type),
                            json::Field("Info", &ChannelInfoVo::Info), json::Field("Others", &ChannelInfoVo::Others));
    }
};

class ChannelInfoVoCfgMgr : public CCfg1KeyMgrTemplate<ChannelInfoVoCfgMgr, int, ChannelInfoVo> {};

}  // namespace escape
