#pragma once
// The framework's side of the plug-in border: the bridge RZPluginSDKMgr, the
// three plug-in objects that turn framework calls into plug-in calls, the
// listener proxy through which the plug-in reports advert events, and the
// banner-position helper. Every call keeps the plug-in's class and method
// names, argument order and Java types (engine/platform/plugin_names.h).
// The state is the run's: every run starts with no plug-ins and no listener.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/java_bridge.h"
#include "game/ads/ianalysis_adapter.h"

namespace escape {
class Camera;
}

namespace escape::RZPluginSDK {

// The receiver of advert events; the plug-in may call it on any of its threads.
class IRZADSListener {
public:
    virtual ~IRZADSListener() = default;
    virtual void onAdLoaded(const std::string& adsID) = 0;
    virtual void onAdFailedToLoad(const std::string& adsID, const std::string& errorReason) = 0;
    virtual void onAdStarted(const std::string& adsID) = 0;
    virtual void onAdOpened(const std::string& adsID) = 0;
    virtual void onAdClosed(const std::string& adsID) = 0;
    virtual void onAdLeftApplication(const std::string& adsID) = 0;
    virtual void onAdRewarded(const std::string& adsID, const std::string& type, float amount) = 0;
    virtual void onAdCompleted(const std::string& adsID) = 0;
};

class RZADSPlugin {
public:
    virtual ~RZADSPlugin() = default;
    virtual void Create(const std::string& name) = 0;
    virtual void CreateCustom(const std::string& name, int x, int y, int width, int height) = 0;
    virtual void LoadAds(const std::string& name) = 0;
    virtual void ShowAds(const std::string& name) = 0;
    virtual void HideAds(const std::string& name) = 0;
    virtual bool AdsIsReady(const std::string& name) = 0;
    // Screen pixels.
    virtual void ForceUpdatePosition(const std::string& name, int x, int y) = 0;
    virtual void Destory(const std::string& name) = 0;
    virtual bool IsPermission(const std::string& name) = 0;
};

class RZAnalysisPlugin {
public:
    virtual ~RZAnalysisPlugin() = default;
    // `parameters` may be null.
    virtual void CustomEvent(const std::string& eventID, const AnalysisParameters* parameters) = 0;
};

class RZOtherSDKPlugin {
public:
    virtual ~RZOtherSDKPlugin() = default;
    virtual void CustomMethod(const std::string& sdkName, const std::string& methodName) {
        (void)sdkName;
        (void)methodName;
    }
};

namespace Android {

struct Utils {
    static constexpr const char* ActivityClassName = "com.rz.escape.player.EscapePlayer";
    static constexpr const char* RZPluginSDKClassName = "com.rezo.rzpluginsdk.RZPluginSDK";
    static constexpr const char* RZADSListenerClassName = "com.rezo.rzpluginsdk.RZADSListener";
};

// The wrapper is class-wide, as on the phone: the latest constructed one is used.
class RZADSPluginAndroid : public RZADSPlugin {
public:
    explicit RZADSPluginAndroid(JavaObjectRef RZADSWarpper);
    static const JavaObjectRef& m_RZADSWarpper();

    void Create(const std::string& name) override;
    void CreateCustom(const std::string& name, int x, int y, int width, int height) override;
    void LoadAds(const std::string& name) override;
    void ShowAds(const std::string& name) override;
    void HideAds(const std::string& name) override;
    bool AdsIsReady(const std::string& name) override;
    void ForceUpdatePosition(const std::string& name, int x, int y) override;
    void Destory(const std::string& name) override;
    bool IsPermission(const std::string& name) override;
};

class RZAnalysisPluginAndroid : public RZAnalysisPlugin {
public:
    explicit RZAnalysisPluginAndroid(JavaObjectRef wrapper);
    static const JavaObjectRef& m_RZAnalysisWrapper();
    // Strings go as String, numbers as Double made from their decimal text;
    // other kinds (a bool, an object) have no Java form here and are left
    // out of the map, logged.
    void CustomEvent(const std::string& eventID, const AnalysisParameters* parameters) override;
};

class RZOtherSDKPluginAndroid : public RZOtherSDKPlugin {
public:
    explicit RZOtherSDKPluginAndroid(JavaObjectRef wrapper);
    static const JavaObjectRef& m_RZOtherSDKWrapper();
    void CustomMethod(const std::string& sdkName, const std::string& methodName) override;
};

// The proxy the plug-in calls back: each method goes, unchanged and on the
// caller's thread, to RZPluginSDKMgr's ADSListener; dropped while there is none.
class RZADSListener : public JavaProxy {
public:
    RZADSListener();
    // False for a method the interface lacks or arguments of the wrong types.
    bool Invoke(std::string_view method, const JavaArgs& args) override;
};

}  // namespace Android

class RZPluginSDKMgr {
public:
    RZPluginSDKMgr() = delete;

    static void Init();
    static void InitADS(const std::string& adsCfg, float scaleFactor);
    static void InitAnalysis(const std::string& analysisCfg);
    static void InitOtherSDK(const std::string& otherSDKCfg);
    static void ExiteGame();
    // No call: the plug-in keeps its own pause behaviour.
    static void SetAppPauseOnBackground(bool pause);

    // Asks the plug-in on every read.
    static std::string ChannelName();
    // Any thread may read it; the main thread sets it.
    static IRZADSListener* ADSListener();
    static void SetADSListener(IRZADSListener* listener);
    static ::escape::RZPluginSDK::RZADSPlugin* RZADSPlugin();
    static ::escape::RZPluginSDK::RZAnalysisPlugin* RZAnalysisPlugin();
    static ::escape::RZPluginSDK::RZOtherSDKPlugin* RZOtherSDKPlugin();

    static const JavaObjectRef& m_Activity();
    static const std::shared_ptr<Android::RZADSListener>& m_RZADSListener();
    static bool Initialized();
};

struct RZVector2Int {
    int x = 0;
    int y = 0;
    friend bool operator==(const RZVector2Int&, const RZVector2Int&) = default;
};

class RZPluginSDKUtils {
public:
    RZPluginSDKUtils() = delete;
    // Pixels from the top-left corner, truncated toward zero; without a
    // camera the world position is taken as a screen position.
    static RZVector2Int GetCustomBannerPosition(Vec2 worldPos, const Camera* camera);
};

}  // namespace escape::RZPluginSDK
