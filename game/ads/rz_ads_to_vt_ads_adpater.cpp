/*
 * Connects the game's advert and analytics interfaces to the plug-in framework. The advert ids are
 * static state in VTADSManager: createRZAdsUnit may change them, builds the units from them, and
 * the later show calls read them again to find those units. Until Init has run, requests are
 * dropped or answered with Error or false, without touching the advert manager.
 */
#include "game/ads/rz_ads_to_vt_ads_adpater.h"

#include "game/ads/analysis_name.h"
#include "game/ads/vt_ads_manager.h"

namespace escape {

using RZPluginSDK::RZAdsManager;

std::vector<std::unique_ptr<RZPluginSDK::RZAdsUnit>> RZAdsToVTAdsAdpater::createRZAdsUnit(bool isZhAds) {
    // The suffix is written back to the shared ids before any unit is built, so units and later
    // requests agree on it. Each call appends again: "a" becomes "a-zh", then "a-zh-zh", so this
    // must run once per set of ids.
    if (isZhAds && AnalysisName::LanguageCode() == "zh-cn") {
        VTADSManager::SetBannerAdsID(VTADSManager::BannerAdsID() + "-zh");
        VTADSManager::SetRectAdsID(VTADSManager::RectAdsID() + "-zh");
        VTADSManager::SetInterstitialAdsID(VTADSManager::InterstitialAdsID() + "-zh");
        VTADSManager::SetRewardedvideoAdsID(VTADSManager::RewardedvideoAdsID() + "-zh");
    }
    std::vector<std::unique_ptr<RZPluginSDK::RZAdsUnit>> list;
    list.push_back(std::make_unique<RZPluginSDK::RZBannerUnit>(VTADSManager::BannerAdsID()));
    list.push_back(std::make_unique<RZPluginSDK::RZBannerUnit>(VTADSManager::RectAdsID()));
    auto interstitial = std::make_unique<RZPluginSDK::RZInterstitialUnit>(VTADSManager::InterstitialAdsID());
    // False means shown on request. The 180 seconds start counting here, before the advert manager
    // owns the unit.
    interstitial->Init(false, kInterstitialTime);
    list.push_back(std::move(interstitial));
    list.push_back(std::make_unique<RZPluginSDK::RZRewardedvideoUnit>(VTADSManager::RewardedvideoAdsID()));
    // Set before the units load, so even a first failed load waits this long for its retry.
    for (auto& unit : list) unit->SetReLoadTime(kReLoadTime);
    return list;
}

void RZAdsToVTAdsAdpater::Init(const std::string& adsConfig, float scaleFactor, bool isZhAds) {
    // A repeated call is ignored even with another configuration, which also keeps the ids from
    // being suffixed twice through this adapter.
    if (m_Init) return;
    RZAdsManager::SP().Init(createRZAdsUnit(isZhAds), adsConfig, scaleFactor);
    m_Init = true;
}

void RZAdsToVTAdsAdpater::ShowBanner(const std::string& adsID) {
    if (m_Init) RZAdsManager::SP().ShowAds(adsID);
}

void RZAdsToVTAdsAdpater::ShowBanner(const std::string& adsID, Vec2 pos, Camera* camera) {
    if (m_Init) RZAdsManager::SP().ShowAds(adsID, pos, camera);
}

void RZAdsToVTAdsAdpater::HideBanner(const std::string& adsID) {
    if (m_Init) RZAdsManager::SP().HideAds(adsID);
}

void RZAdsToVTAdsAdpater::ForceUpdatePosition(const std::string& adsID, int x, int y) {
    if (m_Init) RZAdsManager::SP().ForceUpdatePosition(adsID, x, y);
}

int RZAdsToVTAdsAdpater::ShowInterstitial() {
    // Error sets this case apart from Null, which the manager gives for an id without a unit.
    if (!m_Init) return static_cast<int>(RZAdsCode::Error);
    return static_cast<int>(RZAdsManager::SP().ShowAds(VTADSManager::InterstitialAdsID()));
}

int RZAdsToVTAdsAdpater::ShowRewardedVideo() {
    if (!m_Init) return static_cast<int>(RZAdsCode::Error);
    return static_cast<int>(RZAdsManager::SP().ShowAds(VTADSManager::RewardedvideoAdsID()));
}

bool RZAdsToVTAdsAdpater::AdsIsPermission(const std::string& adsID) {
    return m_Init && RZAdsManager::SP().AdsIsPermission(adsID);
}

bool RZAdsToVTAdsAdpater::AdsIsReady(const std::string& adsID) {
    return m_Init && RZAdsManager::SP().AdsIsReady(adsID);
}

void VTAnalysisAdpater::CustomEvent(const std::string& eventID, const AnalysisParameters& parameters) {
    // The parameters go by address and belong to the caller.
    if (auto* plugin = RZPluginSDK::RZPluginSDKMgr::RZAnalysisPlugin()) plugin->CustomEvent(eventID, &parameters);
}

}  // namespace escape
