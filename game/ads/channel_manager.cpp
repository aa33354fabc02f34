/*
 * Adapts scene objects to the sales channel through a table entry chosen by each link's ID. Init
 * has to load the table before any ChannelLink component is created, because OnCreate looks its
 * entry up at once and does not try again. For a rating button, Awake adds the component and
 * passes it the entry's Others, which set the address that a later tap opens.
 */
#include "game/ads/channel_manager.h"

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/platform/open_address.h"
#include "engine/ui/button.h"
#include "game/ads/rz_plugin_sdk_mgr.h"
#include "game/data/channel_info_vo.h"

namespace escape::RZChannel {

std::string ChannelManager::ChannelName() { return RZPluginSDK::RZPluginSDKMgr::ChannelName(); }

std::string ChannelManager::CfgPathFor(std::string_view channelName) {
    // The transparent comparator lets find take the string_view without building a string first.
    static const std::map<std::string, std::string, std::less<>> paths = {
        {"appstore", "Configs/ChannelAppStoreCfg"}, {"googleplay", "Configs/ChannelGooglePlayCfg"},
        {"taptap", "Configs/ChannelTapTapCfg"},     {"oppo", "Configs/ChannelOppoCfg"},
        {"vivo", "Configs/ChannelVivoCfg"},         {"m4399", "Configs/ChannelM4399Cfg"},
        {"review", "Configs/ChannelReviewNoAdsCfg"},
    };
    auto it = paths.find(channelName);
    return it == paths.end() ? "Configs/ChannelDefualtCfg" : it->second;
}

bool ChannelManager::Init(const std::string& channelCfgPath) {
    auto text = RunContext::Current().GetResources().LoadText(channelCfgPath);
    return ChannelInfoVoCfgMgr::SP().Init(text.get());
}

void ChannelManager::Awake(int id, SceneObject* data) {
    if (!data) return;
    const ChannelInfoVo* entry = ChannelInfoVoCfgMgr::SP().GetConfig(id);
    if (!entry || entry->Info.empty()) return;
    if (entry->Type == 1) {
        SceneObject* parent = data->Parent();
        // A template that cannot be instantiated returns before the Destroy below, so the
        // placeholder stays in the scene.
        if (!InstantiateTemplate(entry->Info, parent ? parent->GetTransform() : nullptr, false)) return;
        RunContext::Current().Objects().Destroy(data);
    } else if (entry->Type == 0) {
        Component* added = data->AddComponent(entry->Info);
        if (!added) {
            Log::Warning("channel link " + std::to_string(id) + ": no component class " + entry->Info);
            return;
        }
        // A class that does not implement IChannelLink is still added; it just receives no Others.
        if (auto* link = dynamic_cast<IChannelLink*>(added)) link->ChannelLink(entry->Others);
    }
}

void ChannelLink::OnCreate() {
    SceneObject* target = Go ? Go.Get() : Owner();
    ChannelManager::SP().Awake(ID, target);
}

void RateOpenUrlScript::OnStart() {
    m_Btn = Owner()->GetComponent<Button>();
    if (m_Btn) m_Btn->onClick.AddListener([this] { onClickBtn(); });
}

void RateOpenUrlScript::ChannelLink(const std::map<std::string, std::string>& obj) {
    // An entry without "Key1" empties m_URL, replacing a value set earlier from data.
    auto it = obj.find("Key1");
    m_URL = it == obj.end() ? std::string() : it->second;
}

void RateOpenUrlScript::onClickBtn() { OpenAddress::Open(m_URL); }

}  // namespace escape::RZChannel
