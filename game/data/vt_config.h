#pragma once
// The game configuration asset "VTConfig": how winning a level unlocks levels,
// how many levels the first run opens, and the distance between stages.
#include <memory>

#include "engine/core/resources.h"

namespace escape {

enum class VTLevelAddType : int {
    NextLevel = 0,  // winning a level opens its NextID
    FixedNum = 1,   // winning a level opens the first still-closed ordinary level in Order
};

inline constexpr const char* kVTConfigPath = "VTConfig";

class VTConfig : public ConfigAsset {
public:
    VTLevelAddType m_Type = VTLevelAddType::NextLevel;
    int m_OpenLevelNum = 3;
    float m_VTStageTransitionInterval = 8.55f;

    VTLevelAddType Type() const { return m_Type; }
    int OpenLevelNum() const { return m_OpenLevelNum; }
    float VTStageTransitionInterval() const { return m_VTStageTransitionInterval; }

    // The asset, loaded from the resource store at the first read (and again
    // while it is missing). A missing asset is logged and answered with the
    // defaults, so the game still runs.
    static const VTConfig& SP();
    // Does nothing; reading SP() early is what loads the asset.
    void Init() const {}
};

// Makes VTConfig known to the class registry (idempotent).
void RegisterDataTypes();

}  // namespace escape
