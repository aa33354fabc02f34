#pragma once
// The plug-in start-up at launch: keeps the launch key, starts the bridge,
// hands the other-SDK and analytics configurations (decrypted from
// "RZOtherSDKCfg" and "RZAnalyticsCfg") to the plug-in, makes the back button
// end the game through the plug-in, and 0.1 s later installs the advert
// adapter with "RZADSCfg". A missing resource switches its service off.
//
// The launch key is a setting of the run: kDefaultLaunchKey unless the
// application sets another (its option or environment variable). It is
// never logged.
#include <string>
#include <string_view>

#include "engine/core/routine.h"
#include "game/data/byte_view.h"

namespace escape {

class VTPluginSDKUtil {
public:
    VTPluginSDKUtil() = delete;

    static constexpr const char* kDefaultLaunchKey = "wexcrimdzh4736";
    static constexpr const char* kOtherSDKCfg = "RZOtherSDKCfg";
    static constexpr const char* kAnalyticsCfg = "RZAnalyticsCfg";
    static constexpr const char* kADSCfg = "RZADSCfg";
    static constexpr double kAdsDelay = 0.1;

    // The run's launch key setting.
    static const std::string& LaunchKey();
    static void SetLaunchKey(std::string key);

    // Needs the director (the advert start runs as its routine).
    static void Init(std::string_view key);
    static const Bytes& m_Key();

private:
    static void _initOtherSDKCfg();
    static void _initAnalytics();
    static Routine delayInitADS();
};

}  // namespace escape
