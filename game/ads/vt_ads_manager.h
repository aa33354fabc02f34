#pragma once
// The game's advert façade. The game never talks to the advert manager or the
// plug-in itself: every call goes to the adapter installed with Init, and
// without one the façade calls nothing and answers false or RZAdsCode::None.
// The ids and the adapter belong to the run, so every run starts with the
// plain ids and no adapter.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "game/ads/iads_adapter.h"
#include "game/ads/rz_ads_code.h"

namespace escape {

class Camera;

class VTADSManager {
public:
    VTADSManager() = delete;

    // Raised when a rewarded video ends (the advert manager's tag).
    static constexpr const char* RewardedVideoOver_ADS = "RewardedVideoOverADS";

    // The advert ids. Start-up may give them a suffix ("-zh"); every later use
    // reads the changed value.
    static const std::string& BannerAdsID();
    static void SetBannerAdsID(std::string id);
    static const std::string& RectAdsID();
    static void SetRectAdsID(std::string id);
    static const std::string& InterstitialAdsID();
    static void SetInterstitialAdsID(std::string id);
    static const std::string& RewardedvideoAdsID();
    static void SetRewardedvideoAdsID(std::string id);

    // Installs the adapter (nullptr removes it).
    static void Init(std::shared_ptr<IADSAdapter> adapter);
    // The installed adapter, or nullptr.
    static IADSAdapter* ADSAdapter();

    static void ShowBanner(const std::string& adsID);
    static void ShowBanner(const std::string& adsID, Vec2 pos, Camera* camera);
    static void HideBanner(const std::string& adsID);
    static void ForceUpdatePosition(const std::string& adsID, int x, int y);
    static bool AdsIsPermission(const std::string& adsID);
    static bool AdsIsReady(const std::string& adsID);
    static void PreLoadInterstitial();
    static void PreLoadRewardedVideo();
    // RZAdsCode values; RZAdsCode::None without an adapter.
    static int ShowInterstitial();
    static int ShowRewardedVideo();
};

}  // namespace escape
