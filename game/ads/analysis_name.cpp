/*
 * Turns a level's list position into its display title, and registers the folder's classes for
 * data. The names sit in a run service, so every AnalysisName component and the static calls share
 * one list. Creating a component runs Analysis, which maps the JSON table and replaces that list.
 * Language needs it filled first: before that every position is unknown and the title is the bare
 * number.
 */
#include "game/ads/analysis_name.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "game/ads/channel_manager.h"
#include "game/ads/rz_dialog_manager.h"
#include "game/core/game_language.h"

namespace escape {

namespace {
struct NameDataHolder {
    std::vector<NameModel> names;
};
NameDataHolder& Holder() { return RunContext::Current().Service<NameDataHolder>(); }

// English is the fallback, so a code outside the four tested here still gives a text field.
const std::string& FieldFor(const NameModel& name, const std::string& code) {
    if (code == "zh-cn") return name.zh_cn;
    if (code == "zh-hk") return name.zh_hk;
    if (code == "jp") return name.jp;
    if (code == "ko") return name.ko;
    return name.en;
}
}  // namespace

const std::vector<NameModel>& AnalysisName::nameData() { return Holder().names; }

std::string AnalysisName::LanguageCode() { return GameLanguageCode(RunContext::Current().App().systemLanguage); }

void AnalysisName::Analysis() {
    auto text = RunContext::Current().GetResources().LoadText(kNameCfgPath);
    if (!text) {
        Log::Warning(std::string("cunzai: the level-name table \"") + kNameCfgPath + "\" is missing");
        return;
    }
    auto mapped = json::JsonMapper::ToList<NameModel>(text->text, kNameCfgPath);
    if (!mapped) {
        Log::Error(mapped.error.Message());
        // Cleared so that names from an earlier good read do not outlive a table that no longer
        // parses.
        Holder().names.clear();
        return;
    }
    Holder().names = std::move(*mapped.value);
}

std::string AnalysisName::Language(int id) {
    const auto& names = nameData();
    // Widened before the addition, so the largest int does not overflow. Position 0 gives "1".
    std::string number = std::to_string(static_cast<long long>(id) + 1);
    // The sign is tested before the cast, because a negative int would turn into a huge size_t.
    if (id < 0 || static_cast<size_t>(id) >= names.size()) {
        Log::Warning("AnalysisName: no level name at position " + std::to_string(id) + " of the " +
                     std::to_string(names.size()) + " in \"" + kNameCfgPath + "\"");
        return number;
    }
    return number + " " + FieldFor(names[static_cast<size_t>(id)], LanguageCode());
}

void RegisterGameAdsTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        ClassRegistry& r = ClassRegistry::Global();
        r.Register<AnalysisName>("AnalysisName");
        r.Register<RZChannel::ChannelLink>("ChannelLink")
            .Field("ID", &RZChannel::ChannelLink::ID)
            .Field("Go", &RZChannel::ChannelLink::Go);
        r.Register<RZChannel::RateOpenUrlScript>("RateOpenUrlScript")
            .Field("m_URL", &RZChannel::RateOpenUrlScript::m_URL)
            .Method("onClickBtn", &RZChannel::RateOpenUrlScript::onClickBtn);
        r.Register<RZDialogManager>("RZDialogManager")
            .Method("OnSubmit", &RZDialogManager::OnSubmit)
            .Method("OnCancel", &RZDialogManager::OnCancel);
    });
}

}  // namespace escape
