/*
 * Carries calls from the game to the Java plug-in and advert events back from it. RZPluginSDKMgr's
 * start calls ask the plug-in class for a wrapper object per service and hand it to a plug-in
 * object, whose methods then call the wrapper's Java methods by name. Events come the other way
 * through the listener proxy, which checks their arguments and passes them to the listener set at
 * that moment. All of it shares one BridgeState per run, and each plug-in getter gives null until
 * its own start call has run.
 */
#include "game/ads/rz_plugin_sdk_mgr.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/platform/plugin_names.h"

namespace escape::RZPluginSDK {

namespace {
// The Java wrappers lie beside the plug-in objects, not inside them, because the static
// m_...Warpper accessors must reach them without an object. The listener is a plain address that
// is not owned here, and it is atomic because event threads read it while the main thread may set
// it.
struct BridgeState {
    bool initialized = false;
    JavaObjectRef activity;
    std::unique_ptr<JavaClass> sdkClass;
    std::shared_ptr<Android::RZADSListener> listenerProxy;
    std::unique_ptr<RZPluginSDK::RZADSPlugin> ads;
    std::unique_ptr<RZPluginSDK::RZAnalysisPlugin> analysis;
    std::unique_ptr<RZPluginSDK::RZOtherSDKPlugin> other;
    std::atomic<IRZADSListener*> adsListener{nullptr};
    JavaObjectRef adsWrapper, analysisWrapper, otherWrapper;
};
BridgeState& State() { return RunContext::Current().Service<BridgeState>(); }

JavaValue Str(const std::string& s) { return JavaValue::String(s); }

// The plug-in class, or an unset class before Init (calls then log as the bridge's).
JavaClass SdkClass() {
    BridgeState& s = State();
    return s.sdkClass ? *s.sdkClass : JavaClass(Android::Utils::RZPluginSDKClassName);
}
}  // namespace

namespace Android {

// Comparing as string_view checks the characters, not the addresses, so the build stops as soon as
// a class name here differs from the one in plugin_names.
static_assert(std::string_view(Utils::ActivityClassName) == plugin_names::kActivityClass);
static_assert(std::string_view(Utils::RZPluginSDKClassName) == plugin_names::kRZPluginSDK);
static_assert(std::string_view(Utils::RZADSListenerClassName) == plugin_names::kRZADSListener);

RZADSPluginAndroid::RZADSPluginAndroid(JavaObjectRef RZADSWarpper) { State().adsWrapper = std::move(RZADSWarpper); }
const JavaObjectRef& RZADSPluginAndroid::m_RZADSWarpper() { return State().adsWrapper; }

namespace {
// Builds a fresh handle for each call, so a wrapper replaced by a later InitADS is picked up at
// once.
JavaObjectHandle AdsWrapper() { return JavaObjectHandle(RZADSPluginAndroid::m_RZADSWarpper()); }
}  // namespace

void RZADSPluginAndroid::Create(const std::string& name) { AdsWrapper().Call("Create", {Str(name)}); }
void RZADSPluginAndroid::CreateCustom(const std::string& name, int x, int y, int width, int height) {
    AdsWrapper().Call("CreateCustom",
                      {Str(name), JavaValue::Int(x), JavaValue::Int(y), JavaValue::Int(width), JavaValue::Int(height)});
}
void RZADSPluginAndroid::LoadAds(const std::string& name) { AdsWrapper().Call("LoadAds", {Str(name)}); }
void RZADSPluginAndroid::ShowAds(const std::string& name) { AdsWrapper().Call("ShowAds", {Str(name)}); }
void RZADSPluginAndroid::HideAds(const std::string& name) { AdsWrapper().Call("HideAds", {Str(name)}); }
bool RZADSPluginAndroid::AdsIsReady(const std::string& name) {
    return AdsWrapper().Call("AdsIsReady", {Str(name)}).AsBoolean();
}
void RZADSPluginAndroid::ForceUpdatePosition(const std::string& name, int x, int y) {
    AdsWrapper().Call("ForceUpdatePosition", {Str(name), JavaValue::Int(x), JavaValue::Int(y)});
}
// The Java method is found by this string, so its spelling has to stay as it is.
void RZADSPluginAndroid::Destory(const std::string& name) { AdsWrapper().Call("Destory", {Str(name)}); }
bool RZADSPluginAndroid::IsPermission(const std::string& name) {
    return AdsWrapper().Call("IsPermission", {Str(name)}).AsBoolean();
}

RZAnalysisPluginAndroid::RZAnalysisPluginAndroid(JavaObjectRef wrapper) {
    State().analysisWrapper = std::move(wrapper);
}
const JavaObjectRef& RZAnalysisPluginAndroid::m_RZAnalysisWrapper() { return State().analysisWrapper; }

namespace {
// A number's decimal text read back as a double (an int 3 gives 3.0, a float
// 0.1 gives 0.1).
double DoubleFromText(const RZArg& v) {
    // Widening the float 0.1 directly would give 0.10000000149011612; its shortest text "0.1"
    // reads back as the double 0.1. to_chars writes no terminator, so one byte is held back for
    // the zero that strtod needs.
    char buf[64];
    std::to_chars_result r = v.IsInt() ? std::to_chars(buf, buf + sizeof buf - 1, v.AsInt())
                                       : std::to_chars(buf, buf + sizeof buf - 1, v.AsFloat());
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}
}  // namespace

// Without a wrapper the event is dropped. No parameters go over as a Java null, not as an empty
// map; but if every parameter given is of an unsupported kind, the map is still sent, empty.
void RZAnalysisPluginAndroid::CustomEvent(const std::string& eventID, const AnalysisParameters* parameters) {
    JavaObjectHandle wrapper(m_RZAnalysisWrapper());
    if (wrapper.IsNull()) return;
    if (!parameters || parameters->empty()) {
        wrapper.Call("CustomEvent", {Str(eventID), JavaValue::Null()});
        return;
    }
    // HashMap's int argument is an initial capacity, not a length, so parameters left out below
    // leave no gaps.
    JavaObjectHandle map = JavaObjectHandle::New(plugin_names::kHashMap,
                                                 {JavaValue::Int(static_cast<int32_t>(parameters->size()))});
    for (const auto& [key, value] : *parameters) {
        JavaValue v;
        if (value.IsString()) v = Str(value.AsString());
        else if (value.IsInt() || value.IsFloat()) v = JavaValue::Double(DoubleFromText(value));
        else {
            Log::Warning("analytics: the parameter " + key + " of " + eventID + " is neither text nor a number; left out");
            continue;
        }
        // HashMap.put is declared with Object parameters, so the signature is given outright
        // instead of following from the String and Double arguments.
        map.CallBySignature("put", plugin_names::kPutSignature, {Str(key), v});
    }
    wrapper.Call("CustomEvent", {Str(eventID), JavaValue::Object(map.Get())});
}

RZOtherSDKPluginAndroid::RZOtherSDKPluginAndroid(JavaObjectRef wrapper) { State().otherWrapper = std::move(wrapper); }
const JavaObjectRef& RZOtherSDKPluginAndroid::m_RZOtherSDKWrapper() { return State().otherWrapper; }
void RZOtherSDKPluginAndroid::CustomMethod(const std::string& sdkName, const std::string& methodName) {
    JavaObjectHandle(m_RZOtherSDKWrapper()).Call("CustomMethod", {Str(sdkName), Str(methodName)});
}

RZADSListener::RZADSListener() : JavaProxy(Utils::RZADSListenerClassName) {}

// The arguments are checked before the listener is looked at, so a malformed call answers false
// even when nobody listens. True means the event was understood, not that it was delivered.
bool RZADSListener::Invoke(std::string_view method, const JavaArgs& args) {
    auto strings = [&](size_t n) {
        if (args.size() != n) return false;
        for (const auto& a : args) {
            if (a.Type() != JavaType::String) return false;
        }
        return true;
    };
    // Read once, so the null test and the call below use the same pointer even if the main thread
    // changes the listener in between.
    IRZADSListener* l = RZPluginSDKMgr::ADSListener();
    // Deferred in a lambda because args may be empty until one of the checks below has passed.
    auto id = [&] { return args[0].AsString(); };
    bool known = true;
    if (method == "onAdFailedToLoad") {
        if (!strings(2)) return false;
        if (l) l->onAdFailedToLoad(id(), args[1].AsString());
    } else if (method == "onAdRewarded") {
        if (args.size() != 3 || args[0].Type() != JavaType::String || args[1].Type() != JavaType::String ||
            args[2].Type() != JavaType::Float)
            return false;
        if (l) l->onAdRewarded(id(), args[1].AsString(), args[2].AsFloat());
    } else if (method == "onAdLoaded" || method == "onAdStarted" || method == "onAdOpened" || method == "onAdClosed" ||
               method == "onAdLeftApplication" || method == "onAdCompleted") {
        if (!strings(1)) return false;
        if (!l) return true;
        // The outer condition lets in just six names, so the last else can only be onAdCompleted.
        // A name added there needs its own branch here, or it would be reported as completed.
        if (method == "onAdLoaded") l->onAdLoaded(id());
        else if (method == "onAdStarted") l->onAdStarted(id());
        else if (method == "onAdOpened") l->onAdOpened(id());
        else if (method == "onAdClosed") l->onAdClosed(id());
        else if (method == "onAdLeftApplication") l->onAdLeftApplication(id());
        else l->onAdCompleted(id());
    } else {
        known = false;
    }
    return known;
}

}  // namespace Android

// Running it again renews the activity and the class but leaves the plug-in objects and the
// listener as they are.
void RZPluginSDKMgr::Init() {
    BridgeState& s = State();
    s.activity = JavaClass(Android::Utils::ActivityClassName).GetStatic(plugin_names::kCurrentActivityField).AsObject();
    s.sdkClass = std::make_unique<JavaClass>(Android::Utils::RZPluginSDKClassName);
    s.initialized = true;
}

void RZPluginSDKMgr::InitADS(const std::string& adsCfg, float scaleFactor) {
    BridgeState& s = State();
    // The proxy has to exist before InitAds, which takes it as an argument. Events arriving before
    // SetADSListener are accepted and dropped.
    s.listenerProxy = std::make_shared<Android::RZADSListener>();
    JavaValue wrapper =
        SdkClass().CallStatic("InitAds", {Str(adsCfg), JavaValue::Float(scaleFactor), JavaValue::Object(s.listenerProxy)});
    // Replaces any earlier plug-in object, so a pointer taken from RZADSPlugin() before a second
    // InitADS must not be kept.
    s.ads = std::make_unique<Android::RZADSPluginAndroid>(wrapper.AsObject());
}

void RZPluginSDKMgr::InitAnalysis(const std::string& analysisCfg) {
    JavaValue wrapper = SdkClass().CallStatic("InitAnalysis", {Str(analysisCfg)});
    State().analysis = std::make_unique<Android::RZAnalysisPluginAndroid>(wrapper.AsObject());
}

void RZPluginSDKMgr::InitOtherSDK(const std::string& otherSDKCfg) {
    JavaValue wrapper = SdkClass().CallStatic("InitOtherSDK", {Str(otherSDKCfg)});
    State().other = std::make_unique<Android::RZOtherSDKPluginAndroid>(wrapper.AsObject());
}

void RZPluginSDKMgr::ExiteGame() { SdkClass().CallStatic("ExiteGame"); }
void RZPluginSDKMgr::SetAppPauseOnBackground(bool pause) { (void)pause; }
std::string RZPluginSDKMgr::ChannelName() { return SdkClass().CallStatic("GetChannelName").AsString(); }

// Pairs with the release store below: a thread that sees the new listener also sees everything
// written to it before it was set.
IRZADSListener* RZPluginSDKMgr::ADSListener() { return State().adsListener.load(std::memory_order_acquire); }
void RZPluginSDKMgr::SetADSListener(IRZADSListener* listener) {
    State().adsListener.store(listener, std::memory_order_release);
}
RZADSPlugin* RZPluginSDKMgr::RZADSPlugin() { return State().ads.get(); }
RZAnalysisPlugin* RZPluginSDKMgr::RZAnalysisPlugin() { return State().analysis.get(); }
RZOtherSDKPlugin* RZPluginSDKMgr::RZOtherSDKPlugin() { return State().other.get(); }
const JavaObjectRef& RZPluginSDKMgr::m_Activity() { return State().activity; }
const std::shared_ptr<Android::RZADSListener>& RZPluginSDKMgr::m_RZADSListener() { return State().listenerProxy; }
bool RZPluginSDKMgr::Initialized() { return State().initialized; }

// The y axis is turned over, from counting upward to counting downward. On a screen 1920 high, the
// screen point (100.7, 1800) gives (100, 120); a point above the top edge gives a negative y.
RZVector2Int RZPluginSDKUtils::GetCustomBannerPosition(Vec2 worldPos, const Camera* camera) {
    float x = worldPos.x, y = worldPos.y;
    if (camera) {
        Vec3 p = camera->WorldToScreenPoint(Vec3{worldPos.x, worldPos.y, 0});
        x = p.x;
        y = p.y;
    }
    float h = static_cast<float>(RunContext::Current().GetScreen().height);
    // Truncated toward zero; values beyond the int range saturate rather than overflow.
    auto trunc = [](float v) {
        // NaN fails both comparisons below and would reach the cast, which is undefined for it.
        if (std::isnan(v)) return 0;
        // As a float this limit rounds up to 2147483648, so the test catches every value too large
        // for an int; the next lower float, 2147483520, still fits.
        if (v >= 2147483647.0f) return 2147483647;
        if (v <= -2147483648.0f) return static_cast<int>(-2147483647 - 1);
        return static_cast<int>(v);
    };
    return {trunc(x), trunc(h - y)};
}

}  // namespace escape::RZPluginSDK
