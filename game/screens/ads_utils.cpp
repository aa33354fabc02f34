/*
 * Runs a rewarded video from request to result. A request must pass the permission check and then
 * the readiness check before its handler is stored and the result event is subscribed to. When the
 * result arrives, the subscription is dropped and the handler is called once.
 */
#include "game/screens/ads_utils.h"

#include "game/ads/rz_dialog_manager.h"
#include "game/ads/vt_ads_manager.h"
#include "game/level/vt_help_utils.h"

namespace escape {

// Called on the first request; the system language is read only then, so the three texts stay
// fixed afterwards.
void AdsUtils::init() {
    // Only simplified Chinese has messages of its own; every other language reads English.
    const bool zh = VTHelpUtils::SystemLanguage() == "zh-cn";
    m_NoPermission = zh ? "没有权限，无法获得广告!" : "No Permission!";
    m_NoReady = zh ? "视频广告未填充!" : "No RewardedVideo!";
    m_CloseBtn = zh ? "关闭" : "close";
    m_IsInit = true;
}

void AdsUtils::ShowRewardedVideo(RZEventHandler handler) {
    if (!m_IsInit) init();
    const std::string& id = VTADSManager::RewardedvideoAdsID();
    if (!VTADSManager::AdsIsPermission(id)) {
        RZDialogManager::SP().ShowDialogClose("", m_NoPermission, m_CloseBtn, nullptr);
        return;
    }
    if (!VTADSManager::AdsIsReady(id)) {
        RZDialogManager::SP().ShowDialogClose("", m_NoReady, m_CloseBtn, nullptr);
        return;
    }
    m_Handler = handler;
    RZEventManager::SP().AddEvent<&AdsUtils::onRewardedVideoOver>(VTADSManager::RewardedVideoOver_ADS, this);
    VTADSManager::ShowRewardedVideo();
}

void AdsUtils::onRewardedVideoOver(const std::string& tag, RZArgs args) {
    RZEventManager::SP().RemoveEvent(VTADSManager::RewardedVideoOver_ADS, this);
    if (!m_Handler) return;
    // Copied and cleared before the call, so a handler that requests another video from inside it
    // does not lose the new registration.
    RZEventHandler handler = m_Handler;
    m_Handler.Clear();
    // An event without arguments still gives the handler one, a default RZArg.
    const RZArg result = args.empty() ? RZArg() : args[0];
    handler(tag, RZArgs(&result, 1));
}

}  // namespace escape
