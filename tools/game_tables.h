#pragma once
// The game's configuration tables of an assets folder, read as the launch
// reads them; a table that is missing or does not read is a problem.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core_fwd.h"
#include "game/data/achievement_vo.h"
#include "game/data/answer_vo.h"
#include "game/data/bag_item_combine_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/channel_info_vo.h"
#include "game/data/level_vo.h"
#include "game/data/name_model.h"
#include "game/data/tip_vo.h"
#include "tools/asset_problems.h"

namespace escape::tool {

template <class T>
struct Table {
    std::string path;  // store path, "Configs/LevelCfg"
    std::optional<std::vector<T>> rows;

    std::string File() const { return "Resources/" + path + ".json"; }
};

struct GameTables {
    Table<LevelVo> levels{"Configs/LevelCfg"};
    Table<TipVo> tips{"Configs/TipCfg"};
    Table<AnswerVo> answers{"Configs/AnswerCfg"};
    Table<BagItemVo> items{"Configs/BagItemCfg"};
    Table<BagItemCombineVo> combinations{kBagItemCombineCfgPath};
    Table<AchievementVo> achievements{"Configs/AchievementCfg"};
    Table<NameModel> names{kNameCfgPath};
    // Every channel table of the folder ("Configs/Channel*Cfg").
    std::vector<Table<ChannelInfoVo>> channels;
};

GameTables LoadGameTables(Resources& store, AssetProblems& out);

// Every record's references: scenes, pictures, atlas sprites, sounds,
// templates, component classes, other records.
// `enabled` says which of the checks run: "level-scenes" (each level's
// scene), "pictures" (levels', answers' and achievements' pictures),
// "item-sounds", and "tables" (all the rest).
void CheckGameTables(const GameTables& tables, RunContext& run, AssetProblems& out,
                     const std::function<bool(std::string_view)>& enabled);

}  // namespace escape::tool
