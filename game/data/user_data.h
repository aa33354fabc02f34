#pragma once
// The saved progress: one record per open or won level, the achievements,
// the sound setting and two one-time flags. Written as compact JSON with the
// members in declaration order.
#include <string>
#include <vector>

#include "engine/json/json_codec.h"
#include "engine/json/ordered_map.h"

namespace escape {

struct UserLevelData {
    std::string ID;
    int Type = 0;  // 1 open, 2 won (a closed level has no record)
    bool IsTip = false;
    bool IsAnswer = false;

    UserLevelData Clone() const { return *this; }

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("ID", &UserLevelData::ID), json::Field("Type", &UserLevelData::Type),
                            json::Field("IsTip", &UserLevelData::IsTip),
                            json::Field("IsAnswer", &UserLevelData::IsAnswer));
    }
};

struct UserData {
    bool IsFirst = false;
    bool IsGuide = false;
    int SoundVolume = 0;  // percent
    bool IsSound = false;  // muted
    // In the order the levels were opened, which is the order they are saved in.
    json::OrderedMap<std::string, UserLevelData> Levels;
    std::vector<int> Achievements;  // in the order earned

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("IsFirst", &UserData::IsFirst), json::Field("IsGuide", &UserData::IsGuide),
                            json::Field("SoundVolume", &UserData::SoundVolume),
                            json::Field("IsSound", &UserData::IsSound), json::Field("Levels", &UserData::Levels),
                            json::Field("Achievements", &UserData::Achievements));
    }
};

}  // namespace escape
