/*
 * Keeps the advert units by id, passes requests down to the plug-in and applies the plug-in's
 * callbacks to the same units. Manager Init sets up the plug-in, registers itself as listener and
 * starts Loom before the units load, since callbacks from other threads are handed over through
 * Loom. A failed load puts a retry timer on the scheduler and a successful one takes it off;
 * closing an interstitial or rewarded video loads the next advert. The Remove_ADS event destroys
 * the units that are not rewarded videos.
 */
#include "game/ads/rz_ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/platform/loom.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_schedule.h"

namespace escape::RZPluginSDK {

RZAdsUnit::RZAdsUnit(std::string adsID, bool isRewardedvideo)
    : m_AdsID(std::move(adsID)), m_IsRewardedVideoAds(isRewardedvideo) {}

// Units leave the table through Destory, which takes their timers off the
// scheduler; the rest go with the run, when nothing is scheduled any more.
RZAdsUnit::~RZAdsUnit() = default;

// The plug-in pointer is taken here, not in the constructor. Until then, or when there is no
// plug-in, loading and hiding do nothing and the readiness and permission checks answer false.
void RZAdsUnit::Create() {
    m_RZADSPlugin = RZPluginSDKMgr::RZADSPlugin();
    if (m_RZADSPlugin) m_RZADSPlugin->Create(m_AdsID);
}

void RZAdsUnit::Load() {
    if (m_RZADSPlugin) m_RZADSPlugin->LoadAds(m_AdsID);
}

void RZAdsUnit::_timerLoadAds(float dlt) {
    (void)dlt;
    Load();
}

RZAdsCode RZAdsUnit::ShowAds() { return RZAdsCode::None; }
void RZAdsUnit::HideAds() {
    if (m_RZADSPlugin) m_RZADSPlugin->HideAds(m_AdsID);
}
bool RZAdsUnit::AdsIsReady() { return m_RZADSPlugin && m_RZADSPlugin->AdsIsReady(m_AdsID); }
void RZAdsUnit::ForceUpdatePosition(int x, int y) {
    if (m_RZADSPlugin) m_RZADSPlugin->ForceUpdatePosition(m_AdsID, x, y);
}
void RZAdsUnit::Destory() {
    if (m_RZADSPlugin) m_RZADSPlugin->Destory(m_AdsID);
    // The scheduler's handlers are bound to this unit, so they have to go before the unit is
    // freed.
    RZSchedule::SP().RemoveAllSchedule(this);
}
bool RZAdsUnit::IsPermission() { return m_RZADSPlugin && m_RZADSPlugin->IsPermission(m_AdsID); }

void RZAdsUnit::onAdLoaded() {
    m_IsFailed = false;
    // Binds the same method and target as onAdFailedToLoad, which is how the scheduler finds the
    // timer to remove.
    RZSchedule::SP().RemoveSchedule(RZLoopHandler::Bind<&RZAdsUnit::_timerLoadAds>(this), this);
}

void RZAdsUnit::onAdFailedToLoad() {
    m_IsFailed = true;
    RZSchedule::SP().AddScheduleTimer(RZLoopHandler::Bind<&RZAdsUnit::_timerLoadAds>(this), this, m_ReLoadTime, false);
}

// The answer is None whether or not the plug-in was called, so callers cannot tell from it that a
// banner is showing.
RZAdsCode RZBannerUnit::ShowAds() {
    if (m_RZADSPlugin) m_RZADSPlugin->ShowAds(m_AdsID);
    return RZAdsCode::None;
}

void RZInterstitialUnit::Init(bool autoShow, float time) {
    m_TimeFullAuto = autoShow;
    m_FullTime = time;
    // Counting starts here, not at the first request: with a time of 180 a request made 60 seconds
    // later is still refused. With 0 or less no entry is scheduled and ShowAds skips the wait.
    if (time > 0) {
        m_Timing = true;
        RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&RZInterstitialUnit::_interstitialTime>(this), this, false);
    }
}

// Adds up the scheduler's time steps until m_FullTime is reached. On request, that sets m_TimeFull
// and stops the count until an advert has been shown. In automatic mode m_CurTime stays past the
// limit when showing fails, so each later step tries again until one succeeds and the count
// restarts.
void RZInterstitialUnit::_interstitialTime(float dlt) {
    if (!m_Timing) return;
    m_CurTime += dlt;
    if (m_CurTime < m_FullTime) return;
    if (!m_TimeFullAuto) {
        m_TimeFull = true;
        m_Timing = false;
        m_CurTime = 0;
    } else if (!m_IsFailed && _showInterstitial() == RZAdsCode::OK) {
        m_CurTime = 0;
    }
}

RZAdsCode RZInterstitialUnit::_showInterstitial() {
    if (!m_RZADSPlugin || !m_RZADSPlugin->AdsIsReady(m_AdsID)) return RZAdsCode::NoReady;
    m_RZADSPlugin->ShowAds(m_AdsID);
    return RZAdsCode::OK;
}

RZAdsCode RZInterstitialUnit::ShowAds() {
    // An automatic unit is shown only by its timer, so requests are turned down.
    if (m_TimeFullAuto) return RZAdsCode::None;
    if (m_FullTime <= 0) return _showInterstitial();
    if (!m_TimeFull) return RZAdsCode::None;
    RZAdsCode r = _showInterstitial();
    // Only a shown advert uses up the waiting time. After NoReady m_TimeFull stays set, so the
    // next request may succeed at once instead of waiting the whole period again.
    if (r == RZAdsCode::OK) {
        m_TimeFull = false;
        m_Timing = true;
    }
    return r;
}

RZAdsCode RZRewardedvideoUnit::ShowAds() {
    // Permission is tested before readiness, so a unit lacking both answers NoPermission, as does
    // one with no plug-in.
    if (!m_RZADSPlugin || !m_RZADSPlugin->IsPermission(m_AdsID)) return RZAdsCode::NoPermission;
    if (!m_RZADSPlugin->AdsIsReady(m_AdsID)) return RZAdsCode::NoReady;
    m_RZADSPlugin->ShowAds(m_AdsID);
    return RZAdsCode::OK;
}

// The event is raised for other types too, carrying false, so listeners get an answer either way.
void RZRewardedvideoUnit::onAdRewarded(const std::string& type) { _rewardedVideoOver(type == "complete"); }

void RZRewardedvideoUnit::_rewardedVideoOver(bool isOK) {
    RZEventManager::SP().ExecuteEvent(RZAdsManager::RewardedVideoOver_ADS, {RZArg(isOK)});
}

// Subscribed from construction, so a Remove_ADS event that arrives before Init already sets the
// flag Init checks.
RZAdsManager::RZAdsManager() { RZEventManager::SP().AddEvent<&RZAdsManager::_onRemoveADS>(Remove_ADS, this); }

// The run's services are going too: nothing of theirs is touched here.
RZAdsManager::~RZAdsManager() = default;

void RZAdsManager::Init(std::vector<std::unique_ptr<RZAdsUnit>> list, const std::string& adsConfig,
                        float scaleFactor) {
    RZPluginSDKMgr::InitADS(adsConfig, scaleFactor);
    RZPluginSDKMgr::SetADSListener(this);
    Loom::Initialize();
    for (auto& unit : list) {
        // Null entries are skipped; once adverts are removed, only rewarded videos are still taken
        // in.
        if (!unit || (!unit->IsRewardedVideoAds() && m_removeAds)) continue;
        unit->Create();
        unit->Load();
        std::string id = unit->AdsID();
        m_ADSUnits[id] = std::move(unit);
    }
}

// Also remembers the result in m_RZAdsUnit, which _onRemoveADS must reset when it erases that
// unit. Unit does the same lookup without touching it.
RZAdsUnit* RZAdsManager::Find(const std::string& adsID) {
    auto it = m_ADSUnits.find(adsID);
    m_RZAdsUnit = it == m_ADSUnits.end() ? nullptr : it->second.get();
    return m_RZAdsUnit;
}

RZAdsUnit* RZAdsManager::Unit(const std::string& adsID) const {
    auto it = m_ADSUnits.find(adsID);
    return it == m_ADSUnits.end() ? nullptr : it->second.get();
}

RZAdsCode RZAdsManager::ShowAds(const std::string& adsID) {
    RZAdsUnit* u = Find(adsID);
    return u ? u->ShowAds() : RZAdsCode::Null;
}

RZAdsCode RZAdsManager::ShowAds(const std::string& adsID, Vec2 pos, const Camera* camera) {
    RZAdsUnit* u = Find(adsID);
    if (!u) return RZAdsCode::Null;
    RZVector2Int position = RZPluginSDKUtils::GetCustomBannerPosition(pos, camera);
    RZAdsCode r = u->ShowAds();
    // Sent after the show request and whatever its result, because a banner answers None even when
    // it was passed on.
    u->ForceUpdatePosition(position.x, position.y);
    return r;
}

void RZAdsManager::HideAds(const std::string& adsID) {
    if (RZAdsUnit* u = Find(adsID)) u->HideAds();
}
void RZAdsManager::ForceUpdatePosition(const std::string& adsID, int x, int y) {
    if (RZAdsUnit* u = Find(adsID)) u->ForceUpdatePosition(x, y);
}
bool RZAdsManager::AdsIsReady(const std::string& adsID) {
    RZAdsUnit* u = Find(adsID);
    return u && u->AdsIsReady();
}
bool RZAdsManager::AdsIsPermission(const std::string& adsID) {
    RZAdsUnit* u = Find(adsID);
    return u && u->IsPermission();
}

RZAdsUnit* RZAdsManager::CallbackUnit(const std::string& adsID, const char* callback) {
    RZAdsUnit* u = Find(adsID);
    // A late answer for a unit removed meanwhile (or never made) changes nothing.
    if (!u) Log::Info(std::string("advert callback ") + callback + " for \"" + adsID + "\", which has no unit: ignored");
    return u;
}

// Runs a callback that takes no arguments on the unit. The id is taken by value so the queued call
// owns its copy. The unit is looked up inside that call, on the main thread, so one removed in the
// meantime is skipped instead of reached through an old pointer. Calling through the base member
// pointer still dispatches virtually: onAdClosed reaches the interstitial's override.
void RZAdsManager::OnMain(std::string adsID, void (RZAdsUnit::*op)(), const char* callback) {
    if (Loom::IsMainThread()) {
        if (RZAdsUnit* u = CallbackUnit(adsID, callback)) (u->*op)();
        return;
    }
    Loom::QueueOnMainThread([this, adsID = std::move(adsID), op, callback](const std::any&) {
        if (RZAdsUnit* u = CallbackUnit(adsID, callback)) (u->*op)();
    });
}

void RZAdsManager::onAdLoaded(const std::string& adsID) { OnMain(adsID, &RZAdsUnit::onAdLoaded, "onAdLoaded"); }
void RZAdsManager::onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) {
    (void)errorReason;
    OnMain(adsID, &RZAdsUnit::onAdFailedToLoad, "onAdFailedToLoad");
}
void RZAdsManager::onAdStarted(const std::string& adsID) { OnMain(adsID, &RZAdsUnit::onAdStarted, "onAdStarted"); }
void RZAdsManager::onAdOpened(const std::string& adsID) { OnMain(adsID, &RZAdsUnit::onAdOpened, "onAdOpened"); }
void RZAdsManager::onAdClosed(const std::string& adsID) { OnMain(adsID, &RZAdsUnit::onAdClosed, "onAdClosed"); }
void RZAdsManager::onAdLeftApplication(const std::string& adsID) {
    OnMain(adsID, &RZAdsUnit::onAdLeftApplication, "onAdLeftApplication");
}
void RZAdsManager::onAdCompleted(const std::string& adsID) { OnMain(adsID, &RZAdsUnit::onAdCompleted, "onAdCompleted"); }

void RZAdsManager::onAdRewarded(const std::string& adsID, const std::string& type, float amount) {
    (void)amount;
    // Has its own queued call because the type must travel along, which OnMain's argument-less op
    // cannot carry.
    Loom::QueueOnMainThread([this, adsID, type](const std::any&) {
        if (RZAdsUnit* u = CallbackUnit(adsID, "onAdRewarded")) u->onAdRewarded(type);
    });
}

void RZAdsManager::_onRemoveADS(const std::string& tag, RZArgs args) {
    (void)tag;
    (void)args;
    m_removeAds = true;
    for (auto it = m_ADSUnits.begin(); it != m_ADSUnits.end();) {
        if (it->second->IsRewardedVideoAds()) {
            ++it;
            continue;
        }
        it->second->Destory();
        // Compared before the erase, while the unit still exists; erase then returns the next
        // iterator, so the loop goes on without an invalid one.
        if (m_RZAdsUnit == it->second.get()) m_RZAdsUnit = nullptr;
        it = m_ADSUnits.erase(it);
    }
}

}  // namespace escape::RZPluginSDK
