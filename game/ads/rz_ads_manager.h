#pragma once
// The advert manager: owns the advert units by id and receives the plug-in's
// advert callbacks. A banner is shown and hidden; an interstitial only once
// its time since the start (or the last one) is up; a rewarded video only
// with the plug-in's permission and a loaded advert, its end raised as
// "RewardedVideoOverADS" with whether it was watched to the end. Every unit
// loads when created and retries a failed load on a timer; "RemoveADS" drops
// every unit but the rewarded videos.
//
// Callbacks may come on the plug-in's threads: they change units and the
// scheduler, which belong to the main thread, so off the main thread they are
// handed over through Loom; onAdRewarded always goes through Loom.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/ads/rz_ads_code.h"
#include "game/ads/rz_plugin_sdk_mgr.h"
#include "game/core/rz_arg.h"
#include "game/core/rz_singleton.h"

namespace escape {
class Camera;
}

namespace escape::RZPluginSDK {

class RZAdsUnit {
public:
    RZAdsUnit(std::string adsID, bool isRewardedvideo);
    virtual ~RZAdsUnit();
    RZAdsUnit(const RZAdsUnit&) = delete;
    RZAdsUnit& operator=(const RZAdsUnit&) = delete;

    void Create();
    void Load();
    void SetReLoadTime(float time) { m_ReLoadTime = time; }
    bool IsRewardedVideoAds() const { return m_IsRewardedVideoAds; }
    const std::string& AdsID() const { return m_AdsID; }
    bool IsFailed() const { return m_IsFailed; }
    float ReLoadTime() const { return m_ReLoadTime; }
    void _timerLoadAds(float dlt);

    virtual RZAdsCode ShowAds();
    virtual void HideAds();
    virtual bool AdsIsReady();
    virtual void ForceUpdatePosition(int x, int y);
    // Also takes the unit's timers off the scheduler.
    virtual void Destory();
    virtual bool IsPermission();
    virtual void onAdLoaded();
    virtual void onAdFailedToLoad();
    virtual void onAdOpened() {}
    virtual void onAdClosed() {}
    virtual void onAdLeftApplication() {}
    virtual void onAdStarted() {}
    virtual void onAdRewarded(const std::string& type) { (void)type; }
    virtual void onAdCompleted() {}

protected:
    std::string m_AdsID;
    bool m_IsRewardedVideoAds;
    RZADSPlugin* m_RZADSPlugin = nullptr;
    float m_ReLoadTime = 45;
    bool m_IsFailed = false;
};

class RZBannerUnit : public RZAdsUnit {
public:
    explicit RZBannerUnit(std::string adsID) : RZAdsUnit(std::move(adsID), false) {}
    RZAdsCode ShowAds() override;
};

class RZInterstitialUnit : public RZAdsUnit {
public:
    explicit RZInterstitialUnit(std::string adsID) : RZAdsUnit(std::move(adsID), false) {}
    // `time` ≤ 0 switches the gating off.
    void Init(bool autoShow, float time);
    void _interstitialTime(float dlt);
    RZAdsCode _showInterstitial();
    RZAdsCode ShowAds() override;
    void onAdClosed() override { Load(); }

    bool m_TimeFullAuto = false;
    float m_FullTime = 0;
    bool m_Timing = false;
    float m_CurTime = 0;
    bool m_TimeFull = false;
};

class RZRewardedvideoUnit : public RZAdsUnit {
public:
    explicit RZRewardedvideoUnit(std::string adsID) : RZAdsUnit(std::move(adsID), true) {}
    void _rewardedVideoOver(bool isOK);
    RZAdsCode ShowAds() override;
    void onAdClosed() override { Load(); }
    // Exactly "complete" counts as watched to the end.
    void onAdRewarded(const std::string& type) override;
};

class RZAdsManager : public IRZADSListener, public RZSingleton<RZAdsManager> {
public:
    static constexpr const char* Remove_ADS = "RemoveADS";
    static constexpr const char* RewardedVideoOver_ADS = "RewardedVideoOverADS";

    void Empty() {}
    void Init(std::vector<std::unique_ptr<RZAdsUnit>> list, const std::string& adsConfig, float scaleFactor);
    RZAdsCode ShowAds(const std::string& adsID);
    RZAdsCode ShowAds(const std::string& adsID, Vec2 pos, const Camera* camera);
    void HideAds(const std::string& adsID);
    void ForceUpdatePosition(const std::string& adsID, int x, int y);
    bool AdsIsReady(const std::string& adsID);
    bool AdsIsPermission(const std::string& adsID);

    void onAdLoaded(const std::string& adsID) override;
    void onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) override;
    void onAdStarted(const std::string& adsID) override;
    void onAdOpened(const std::string& adsID) override;
    void onAdClosed(const std::string& adsID) override;
    void onAdLeftApplication(const std::string& adsID) override;
    void onAdRewarded(const std::string& adsID, const std::string& type, float amount) override;
    void onAdCompleted(const std::string& adsID) override;

    // Inspection, for tests.
    RZAdsUnit* Unit(const std::string& adsID) const;
    size_t UnitCount() const { return m_ADSUnits.size(); }
    bool RemovedAds() const { return m_removeAds; }

    ~RZAdsManager() override;

private:
    friend class RZSingleton<RZAdsManager>;
    RZAdsManager();

    RZAdsUnit* Find(const std::string& adsID);
    // On the main thread now; from another thread through Loom.
    void OnMain(std::string adsID, void (RZAdsUnit::*op)(), const char* callback);
    // The unit a callback is for; an unknown id is logged.
    RZAdsUnit* CallbackUnit(const std::string& adsID, const char* callback);
    void _onRemoveADS(const std::string& tag, RZArgs args);

    std::map<std::string, std::unique_ptr<RZAdsUnit>> m_ADSUnits;
    bool m_removeAds = false;
    RZAdsUnit* m_RZAdsUnit = nullptr;
};

}  // namespace escape::RZPluginSDK
