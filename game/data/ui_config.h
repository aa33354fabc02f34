#pragma once
// The game's table of UI records: each UI id's view template, drawing order
// and link flag. Built once by the launch, before any controller is registered.
#include <cstdint>
#include <map>

#include "game/core/rz_ui_vo.h"

namespace escape {

class UIConfig {
public:
    UIConfig() = delete;

    // Fills the run's table with the nine records of the game's screens.
    static void Init();
    // The record of a UI id; null (and logged) for an id the table lacks.
    static const RZUIVo* GetRZUIVo(int32_t uiid);
    static const std::map<int32_t, RZUIVo>& UIMaps();
};

}  // namespace escape
