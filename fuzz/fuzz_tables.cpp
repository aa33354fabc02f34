// The table loader: the same text is given to every configuration table's
// manager, as a resource of the store would be. A table the text fills is
// written as JSON again and must read back to the same records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "fuzz/fuzz_check.h"
#include "game/data/achievement_vo.h"
#include "game/data/answer_vo.h"
#include "game/data/bag_item_combine_vo.h"
#include "game/data/bag_item_vo.h"
#include "game/data/channel_info_vo.h"
#include "game/data/level_vo.h"
#include "game/data/name_model.h"
#include "game/data/tip_vo.h"

namespace {

using namespace escape;

template <class TItem>
void RoundTrip(const std::string& text) {
    auto first = json::JsonMapper::ToList<TItem>(text, "table");
    if (!first) return;
    const std::string written = json::JsonMapper::ToJson(*first);
    auto second = json::JsonMapper::ToList<TItem>(written, "table");
    FUZZ_CHECK(second.value.has_value(), written);
    FUZZ_CHECK(json::JsonMapper::ToJson(*second) == written, written);
}

template <class TManager, class TItem>
void Load(const TextAsset& asset) {
    TManager::SP().Init(&asset);
    // A second load of a filled table is refused and leaves it as it was.
    TManager::SP().Init(&asset);
    RoundTrip<TItem>(asset.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    RunContext run(fuzz::AssetRunOptions("tables"));  // a run of its own: the managers start empty
    TextAsset asset;
    asset.path = "Configs/FuzzCfg";
    asset.text.assign(reinterpret_cast<const char*>(data), size);
    Load<LevelVoCfgMgr, LevelVo>(asset);
    Load<BagItemVoCfgMgr, BagItemVo>(asset);
    Load<BagItemCombineVoCfgMgr, BagItemCombineVo>(asset);
    Load<TipVoCfgMgr, TipVo>(asset);
    Load<AnswerVoCfgMgr, AnswerVo>(asset);
    Load<AchievementVoCfgMgr, AchievementVo>(asset);
    Load<ChannelInfoVoCfgMgr, ChannelInfoVo>(asset);
    RoundTrip<NameModel>(asset.text);
    return 0;
}
