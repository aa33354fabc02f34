/*
 * Passes the game's advert calls to whichever adapter is installed and holds the advert ids the
 * game uses. Ids and adapter sit in one state object per run. Each call looks the adapter up
 * afresh, so installing or removing one takes effect from the next call on. The ids are not
 * consulted by the forwarding calls: the caller reads one and passes it in, while the interstitial
 * and rewarded calls take no id at all.
 */
#include "game/ads/vt_ads_manager.h"

#include "engine/core/run.h"

namespace escape {

namespace {
// The adapter is shared, so the façade keeps it alive even after the code that installed it lets
// go.
struct VTADSState {
    std::string banner = "banner";
    std::string rect = "rect";
    std::string interstitial = "interstitial";
    std::string rewardedvideo = "rewardedvideo";
    std::shared_ptr<IADSAdapter> adapter;
};
VTADSState& State() { return RunContext::Current().Service<VTADSState>(); }
}  // namespace

const std::string& VTADSManager::BannerAdsID() { return State().banner; }
void VTADSManager::SetBannerAdsID(std::string id) { State().banner = std::move(id); }
const std::string& VTADSManager::RectAdsID() { return State().rect; }
void VTADSManager::SetRectAdsID(std::string id) { State().rect = std::move(id); }
const std::string& VTADSManager::InterstitialAdsID() { return State().interstitial; }
void VTADSManager::SetInterstitialAdsID(std::string id) { State().interstitial = std::move(id); }
const std::string& VTADSManager::RewardedvideoAdsID() { return State().rewardedvideo; }
void VTADSManager::SetRewardedvideoAdsID(std::string id) { State().rewardedvideo = std::move(id); }

void VTADSManager::Init(std::shared_ptr<IADSAdapter> adapter) { State().adapter = std::move(adapter); }
// The façade keeps ownership: the pointer is good only while this adapter stays installed, so
// fetch it anew instead of storing it.
IADSAdapter* VTADSManager::ADSAdapter() { return State().adapter.get(); }

void VTADSManager::ShowBanner(const std::string& adsID) {
    if (IADSAdapter* a = ADSAdapter()) a->ShowBanner(adsID);
}

void VTADSManager::ShowBanner(const std::string& adsID, Vec2 pos, Camera* camera) {
    if (IADSAdapter* a = ADSAdapter()) a->ShowBanner(adsID, pos, camera);
}

void VTADSManager::HideBanner(const std::string& adsID) {
    if (IADSAdapter* a = ADSAdapter()) a->HideBanner(adsID);
}

void VTADSManager::ForceUpdatePosition(const std::string& adsID, int x, int y) {
    if (IADSAdapter* a = ADSAdapter()) a->ForceUpdatePosition(adsID, x, y);
}

bool VTADSManager::AdsIsPermission(const std::string& adsID) {
    IADSAdapter* a = ADSAdapter();
    // The null test comes first and ends the expression, so a missing adapter reads as "not
    // permitted".
    return a && a->AdsIsPermission(adsID);
}

bool VTADSManager::AdsIsReady(const std::string& adsID) {
    IADSAdapter* a = ADSAdapter();
    return a && a->AdsIsReady(adsID);
}

void VTADSManager::PreLoadInterstitial() {
    if (IADSAdapter* a = ADSAdapter()) a->PreLoadInterstitial();
}

void VTADSManager::PreLoadRewardedVideo() {
    if (IADSAdapter* a = ADSAdapter()) a->PreLoadRewardedVideo();
}

int VTADSManager::ShowInterstitial() {
    IADSAdapter* a = ADSAdapter();
    // The adapter's code is returned unchanged; the cast gives the fallback the same int type.
    return a ? a->ShowInterstitial() : static_cast<int>(RZAdsCode::None);
}

int VTADSManager::ShowRewardedVideo() {
    IADSAdapter* a = ADSAdapter();
    return a ? a->ShowRewardedVideo() : static_cast<int>(RZAdsCode::None);
}

}  // namespace escape
