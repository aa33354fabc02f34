#pragma once
// The rewarded video on behalf of the tip and answer panels: checks that a
// video may and can be shown (telling the player in a native dialog why
// not), shows it, and hands its result to the one handler waiting for it.
#include <string>

#include "game/core/rz_event_manager.h"
#include "game/core/rz_singleton.h"

namespace escape {

class AdsUtils : public RZSingleton<AdsUtils> {
public:
    bool m_IsInit = false;
    std::string m_NoPermission;
    std::string m_NoReady;
    std::string m_CloseBtn;
    // The handler waiting for the video's result; empty when nothing waits.
    RZEventHandler m_Handler;

    // The handler later receives "RewardedVideoOverADS" with [0] = the result
    // (bool); nothing when no video could be started. A newer request
    // replaces a handler still waiting.
    void ShowRewardedVideo(RZEventHandler handler);

private:
    void init();
    void onRewardedVideoOver(const std::string& tag, RZArgs args);
};

}  // namespace escape
