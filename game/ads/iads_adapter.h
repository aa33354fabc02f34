#pragma once
// What the advert façade forwards to. The adapter onto the framework's advert
// manager comes with the plug-in bridge; tests install recording ones.
#include <string>

#include "engine/core/math.h"

namespace escape {

class Camera;

class IADSAdapter {
public:
    virtual ~IADSAdapter() = default;
    virtual void ShowBanner(const std::string& adsID) = 0;
    // `pos` is a world position seen by `camera`.
    virtual void ShowBanner(const std::string& adsID, Vec2 pos, Camera* camera) = 0;
    virtual void HideBanner(const std::string& adsID) = 0;
    virtual void ForceUpdatePosition(const std::string& adsID, int x, int y) = 0;
    virtual void PreLoadInterstitial() = 0;
    virtual void PreLoadRewardedVideo() = 0;
    // RZAdsCode values.
    virtual int ShowInterstitial() = 0;
    virtual int ShowRewardedVideo() = 0;
    virtual bool AdsIsPermission(const std::string& adsID) = 0;
    virtual bool AdsIsReady(const std::string& adsID) = 0;
};

}  // namespace escape
