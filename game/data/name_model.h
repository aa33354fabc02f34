#pragma once
// One localised level name of "Configs/NameCfg" (read as a list, by position).
#include <string>

#include "engine/json/json_codec.h"

namespace escape {

inline constexpr const char* kNameCfgPath = "Configs/NameCfg";

struct NameModel {
    std::string id;
    std::string zh_cn;
    std::string en;
    std::string zh_hk;
    std::string jp;
    std::string ko;

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("id", &NameModel::id), json::Field("zh_cn", &NameModel::zh_cn),
                            json::Field("en", &NameModel::en), json::Field("zh_hk", &NameModel::zh_hk),
                            json::Field("jp", &NameModel::jp), json::Field("ko", &NameModel::ko));
    }
};

}  // namespace escape
