#pragma once
// The adapters behind the game's façades: RZAdsToVTAdsAdpater onto the
// framework's advert manager (it creates the game's four advert units), and
// VTAnalysisAdpater onto the bridge's analytics plug-in.
#include <memory>
#include <string>
#include <vector>

#include "game/ads/iads_adapter.h"
#include "game/ads/ianalysis_adapter.h"
#include "game/ads/rz_ads_manager.h"

namespace escape {

class RZAdsToVTAdsAdpater : public IADSAdapter {
public:
    static constexpr float kReLoadTime = 45;
    static constexpr float kInterstitialTime = 180;

    // Once: the units, then the advert manager with the configuration.
    void Init(const std::string& adsConfig, float scaleFactor, bool isZhAds);
    bool Initialized() const { return m_Init; }

    void ShowBanner(const std::string& adsID) override;
    void ShowBanner(const std::string& adsID, Vec2 pos, Camera* camera) override;
    void HideBanner(const std::string& adsID) override;
    void ForceUpdatePosition(const std::string& adsID, int x, int y) override;
    // Loading is the units' own business.
    void PreLoadInterstitial() override {}
    void PreLoadRewardedVideo() override {}
    // RZAdsCode::Error before Init.
    int ShowInterstitial() override;
    int ShowRewardedVideo() override;
    bool AdsIsPermission(const std::string& adsID) override;
    bool AdsIsReady(const std::string& adsID) override;

    // The banner, the rectangle, the interstitial (on request, 180 s apart)
    // and the rewarded video, each reloading 45 s after a failed load; with
    // isZhAds on a simplified-Chinese system every id gets "-zh" first.
    static std::vector<std::unique_ptr<RZPluginSDK::RZAdsUnit>> createRZAdsUnit(bool isZhAds);

private:
    bool m_Init = false;
};

class VTAnalysisAdpater : public IAnalysisAdapter {
public:
    // Nothing while the bridge has no analytics plug-in.
    void CustomEvent(const std::string& eventID, const AnalysisParameters& parameters) override;
};

}  // namespace escape
