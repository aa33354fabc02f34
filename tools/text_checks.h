#pragma once
// The game's texts: each in all five languages, and each fitting the box of
// the screen that shows it at the reference resolution (640 x 1136), measured
// with the engine's text layout and the backend's font metrics.
#include <array>
#include <string_view>

#include "engine/core/core_fwd.h"
#include "tools/asset_problems.h"
#include "tools/game_tables.h"

namespace escape::tool {

inline constexpr std::array<std::string_view, 5> kLanguages = {"zh-cn", "zh-hk", "jp", "ko", "en"};
inline constexpr float kReferenceWidth = 640;
inline constexpr float kReferenceHeight = 1136;

void CheckTextLanguages(const GameTables& tables, AssetProblems& out);

// Needs the screens' templates; a screen whose template is missing is left
// to the UI check.
void CheckTextFit(const GameTables& tables, RunContext& run, AssetProblems& out);

}  // namespace escape::tool
