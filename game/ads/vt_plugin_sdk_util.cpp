/*
 * Starts the plug-in services from enciphered configuration resources. Init stores the key, starts
 * the bridge, then brings up the other SDKs and analytics at once, and leaves the adverts to a
 * coroutine on the director. Each service depends on its own resource: if that is missing or does
 * not decipher, only that service is skipped.
 */
#include "game/ads/vt_plugin_sdk_util.h"

#include <memory>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/ads/rz_ads_to_vt_ads_adpater.h"
#include "game/ads/rz_plugin_sdk_mgr.h"
#include "game/ads/vt_ads_manager.h"
#include "game/ads/vt_analysis.h"
#include "game/core/rz_director.h"
#include "game/data/rz_encrypt.h"

namespace escape {

using RZPluginSDK::RZPluginSDKMgr;

namespace {
// The key stays here after Init because the advert configuration is read only later, from the
// coroutine.
struct StartState {
    std::string launchKey = VTPluginSDKUtil::kDefaultLaunchKey;
    Bytes key;
};
StartState& State() { return RunContext::Current().Service<StartState>(); }

// The deciphered text of a configuration resource; none when it is missing.
// A resource that does not decipher under the key is reported (without the key).
std::optional<std::string> ReadConfig(const char* path) {
    auto asset = RunContext::Current().GetResources().LoadText(path);
    if (!asset) return std::nullopt;
    const std::string& raw = asset->text;
    auto text = RZEncrypt::DecryptToString(ByteView(raw), ByteView(State().key));
    if (!text) {
        Log::Error(std::string(path) + " does not decipher under the launch key; its service stays off");
        return std::nullopt;
    }
    return text;
}
}  // namespace

const std::string& VTPluginSDKUtil::LaunchKey() { return State().launchKey; }
void VTPluginSDKUtil::SetLaunchKey(std::string key) { State().launchKey = std::move(key); }
const Bytes& VTPluginSDKUtil::m_Key() { return State().key; }

void VTPluginSDKUtil::Init(std::string_view key) {
    // Must come before the service steps, since ReadConfig takes the key from the state.
    State().key.assign(key.begin(), key.end());
    RZPluginSDKMgr::Init();
    _initOtherSDKCfg();
    _initAnalytics();
    if (RZDirector* director = RZDirector::SP()) director->StartCoroutine(delayInitADS(), "delayInitADS");
    else Log::Error("VTPluginSDKUtil.Init: no director to start the adverts on");
}

void VTPluginSDKUtil::_initOtherSDKCfg() {
    auto text = ReadConfig(kOtherSDKCfg);
    if (!text) return;
    RZPluginSDKMgr::InitOtherSDK(*text);
    // Connected only once the other SDKs have started, so without their configuration the escape
    // button does not call ExiteGame from here.
    RZDirector::EscapeButtonMethod().Connect([] { RZPluginSDKMgr::ExiteGame(); });
}

void VTPluginSDKUtil::_initAnalytics() {
    auto text = ReadConfig(kAnalyticsCfg);
    if (!text) return;
    RZPluginSDKMgr::InitAnalysis(*text);
    // The façade reaches the analytics plug-in from now on.
    VTAnalysis::Init(std::make_shared<VTAnalysisAdpater>());
}

Routine VTPluginSDKUtil::delayInitADS() {
    co_await WaitSeconds{kAdsDelay};
    auto text = ReadConfig(kADSCfg);
    if (!text) co_return;
    auto adapter = std::make_shared<RZAdsToVTAdsAdpater>();
    RZDirector* director = RZDirector::SP();
    // Guards the division below: a UI scale of 2 gives the factor 0.5, while no director or a
    // scale of zero or less gives 1.
    float uiScale = director && director->UIScale() > 0 ? director->UIScale() : 1.0f;
    bool notAndroid = RunContext::Current().App().platform != RuntimePlatform::Android;
    adapter->Init(*text, 1.0f / uiScale, notAndroid);
    // Installed last, so the game cannot reach the adapter before its Init has run.
    VTADSManager::Init(adapter);
}

}  // namespace escape
