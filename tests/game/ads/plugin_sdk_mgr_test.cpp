// The framework's plug-in side against a recording bridge: every call's
// class, method and Java argument types; a null wrapper calls nothing; the
// analytics map; the listener proxy; the banner position.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/platform/recording_java_bridge.h"
#include "game/ads/rz_plugin_sdk_mgr.h"

namespace escape {
namespace {

using namespace RZPluginSDK;
// The static entry class of the SDK. Its Init calls return wrapper objects, and later operations
// go to those wrappers and not to this class.
constexpr const char* kSdk = "com.rezo.rzpluginsdk.RZPluginSDK";

// The recorder answers nothing until a test gives it results. A test that wants a working wrapper
// must set the result before the matching Init call, since that is when the wrapper is fetched.
struct Bridged {
    Bridged() {
        bridge = std::make_shared<RecordingJavaBridge>();
        JavaBridge::Install(bridge);
    }
    RunContext run;
    std::shared_ptr<RecordingJavaBridge> bridge;
};

// The three wrappers have class names of their own, so a mixed-up assignment between adverts,
// analytics and the other SDK shows in the comparisons further down.
TEST(RZPluginSDKMgr, StartUpCallsWithTheirJavaTypes) {
    Bridged b;
    auto ads = std::make_shared<JavaObject>("w.Ads");
    auto analysis = std::make_shared<JavaObject>("w.Analysis");
    auto other = std::make_shared<JavaObject>("w.Other");
    b.bridge->SetResult(kSdk, "InitAds", JavaValue::Object(ads));
    b.bridge->SetResult(kSdk, "InitAnalysis", JavaValue::Object(analysis));
    b.bridge->SetResult(kSdk, "InitOtherSDK", JavaValue::Object(other));
    b.bridge->SetResult(kSdk, "GetChannelName", JavaValue::String("oppo"));
    // Reads the player's current activity, the first recorded call, and goes before the other
    // starts.
    RZPluginSDKMgr::Init();
    RZPluginSDKMgr::InitOtherSDK("o");
    RZPluginSDKMgr::InitAnalysis("a");
    RZPluginSDKMgr::InitADS("cfg", 0.5f);
    // Makes no plug-in call, which is why the expected list goes from InitAds straight to
    // GetChannelName.
    RZPluginSDKMgr::SetAppPauseOnBackground(true);
    EXPECT_EQ(RZPluginSDKMgr::ChannelName(), "oppo");
    EXPECT_EQ(RZPluginSDKMgr::ChannelName(), "oppo");
    RZPluginSDKMgr::ExiteGame();
    EXPECT_EQ(b.bridge->Described(),
              (std::vector<std::string>{
                  "field com.rz.escape.player.EscapePlayer.currentActivity",
                  "static com.rezo.rzpluginsdk.RZPluginSDK.InitOtherSDK(String)",
                  "static com.rezo.rzpluginsdk.RZPluginSDK.InitAnalysis(String)",
                  "static com.rezo.rzpluginsdk.RZPluginSDK.InitAds(String, float, com.rezo.rzpluginsdk.RZADSListener)",
                  // ChannelName asks on every read.
                  "static com.rezo.rzpluginsdk.RZPluginSDK.GetChannelName()",
                  "static com.rezo.rzpluginsdk.RZPluginSDK.GetChannelName()",
                  "static com.rezo.rzpluginsdk.RZPluginSDK.ExiteGame()",
              }));
    auto init = b.bridge->CallsOf("InitAds")[0];
    EXPECT_EQ(init.args[0].AsString(), "cfg");
    EXPECT_EQ(init.args[1].AsFloat(), 0.5f);
    // Java is given the very proxy that the manager keeps, not a second one.
    EXPECT_EQ(init.args[2].AsObject(), RZPluginSDKMgr::m_RZADSListener());
    // Each wrapper must be the object its own Init call returned.
    EXPECT_EQ(Android::RZADSPluginAndroid::m_RZADSWarpper(), ads);
    EXPECT_EQ(Android::RZAnalysisPluginAndroid::m_RZAnalysisWrapper(), analysis);
    EXPECT_EQ(Android::RZOtherSDKPluginAndroid::m_RZOtherSDKWrapper(), other);
    ASSERT_NE(RZPluginSDKMgr::RZADSPlugin(), nullptr);
    ASSERT_NE(RZPluginSDKMgr::RZAnalysisPlugin(), nullptr);
    ASSERT_NE(RZPluginSDKMgr::RZOtherSDKPlugin(), nullptr);
    EXPECT_TRUE(RZPluginSDKMgr::Initialized());
}

// Starts the advert plug-in and calls each of its operations once on unit "n"
// (the calls of the start itself are cleared first); what the two queries answered.
struct AdvertAnswers {
    // What AdsIsReady and IsPermission returned. Both tests that use the helper compare these next
    // to the recorded calls.
    bool ready, permitted;
};
// Shared by the test with a wrapper and the test without one, so both go through the same
// operations. The caller sets the InitAds result first, or leaves it out.
AdvertAnswers CallEveryAdvertOperation(Bridged& b) {
    RZPluginSDKMgr::Init();
    RZPluginSDKMgr::InitADS("", 1);
    // Forgets the calls made by Init and InitADS, so what remains is one entry for each operation.
    b.bridge->Clear();
    RZADSPlugin& p = *RZPluginSDKMgr::RZADSPlugin();
    p.Create("n");
    // Four different numbers, so that two swapped arguments are noticed.
    p.CreateCustom("n", 1, 2, 3, 4);
    p.LoadAds("n");
    p.ShowAds("n");
    p.HideAds("n");
    AdvertAnswers answers{};
    answers.ready = p.AdsIsReady("n");
    p.ForceUpdatePosition("n", 5, 6);
    p.Destory("n");
    // Asked after the unit was destroyed: the query depends on the wrapper and not on the unit
    // still being there.
    answers.permitted = p.IsPermission("n");
    return answers;
}

TEST(RZPluginSDKMgr, EachAdvertOperationMakesItsOneCall) {
    Bridged b;
    auto ads = std::make_shared<JavaObject>("w.Ads");
    b.bridge->SetResult(kSdk, "InitAds", JavaValue::Object(ads));
    // Registered under the wrapper's class name, because the operations are instance calls on the
    // returned object.
    b.bridge->SetResult("w.Ads", "AdsIsReady", JavaValue::Boolean(true));
    b.bridge->SetResult("w.Ads", "IsPermission", JavaValue::Boolean(true));
    const AdvertAnswers answers = CallEveryAdvertOperation(b);
    EXPECT_TRUE(answers.ready);
    EXPECT_TRUE(answers.permitted);
    EXPECT_EQ(b.bridge->Described(), (std::vector<std::string>{
                                         "call w.Ads.Create(String)",
                                         "call w.Ads.CreateCustom(String, int, int, int, int)",
                                         "call w.Ads.LoadAds(String)",
                                         "call w.Ads.ShowAds(String)",
                                         "call w.Ads.HideAds(String)",
                                         "call w.Ads.AdsIsReady(String)",
                                         "call w.Ads.ForceUpdatePosition(String, int, int)",
                                         "call w.Ads.Destory(String)",
                                         "call w.Ads.IsPermission(String)",
                                     }));
    auto custom = b.bridge->CallsOf("CreateCustom")[0].args;
    // The signature shows only that four ints are passed. The values show that they keep their
    // order.
    EXPECT_EQ((std::vector<int>{custom[1].AsInt(), custom[2].AsInt(), custom[3].AsInt(), custom[4].AsInt()}),
              (std::vector<int>{1, 2, 3, 4}));
    for (const auto& c : b.bridge->Calls()) EXPECT_EQ(c.args[0].AsString(), "n");
}

// The plug-in object is still created when InitAds returns nothing, so callers may use it without
// a check. Its operations then do nothing and both queries answer false.
TEST(RZPluginSDKMgr, WhenInitAdsReturnsNoObjectNothingIsCalled) {
    Bridged b;  // InitAds answers nothing
    const AdvertAnswers answers = CallEveryAdvertOperation(b);
    EXPECT_FALSE(answers.ready);
    EXPECT_FALSE(answers.permitted);
    EXPECT_TRUE(b.bridge->Calls().empty());
}

TEST(RZAnalysisPluginAndroid, TheParametersMap) {
    Bridged b;
    auto wrapper = std::make_shared<JavaObject>("w.Analysis");
    b.bridge->SetResult(kSdk, "InitAnalysis", JavaValue::Object(wrapper));
    RZPluginSDKMgr::Init();
    RZPluginSDKMgr::InitAnalysis("");
    RZAnalysisPlugin& p = *RZPluginSDKMgr::RZAnalysisPlugin();
    // One CustomEvent call and everything it should send. An empty map text means that no map is
    // expected and the map checks are skipped.
    struct Row {
        std::string what;
        bool null;
        AnalysisParameters parameters;
        std::vector<std::string> calls;
        std::string map;  // the map's text, when one is sent
    };
    // Numbers travel as Java doubles: the int 3 becomes 3. A float is converted through its
    // decimal text, so 0.1f arrives as 0.1; widening it directly would give about 0.100000001.
    // Values without a Java form are dropped while the rest of the event is still sent.
    const std::vector<Row> rows = {
        {"null parameters", true, {}, {"call w.Analysis.CustomEvent(String, null)"}, ""},
        {"empty parameters", false, {}, {"call w.Analysis.CustomEvent(String, null)"}, ""},
        {"an int and a text",
         false,
         {{"level", RZArg(3)}, {"name", RZArg("a")}},
         {"new java.util.HashMap(int)", "call java.util.HashMap.put(String, double)",
          "call java.util.HashMap.put(String, String)", "call w.Analysis.CustomEvent(String, java.util.HashMap)"},
         "{level:double=3, name:String=a}"},
        {"a float by its decimal text",
         false,
         {{"t", RZArg(0.1f)}},
         {"new java.util.HashMap(int)", "call java.util.HashMap.put(String, double)",
          "call w.Analysis.CustomEvent(String, java.util.HashMap)"},
         "{t:double=0.1}"},
        {"a bool has no Java form here and is left out",
         false,
         {{"ok", RZArg(true)}, {"n", RZArg(2)}},
         {"new java.util.HashMap(int)", "call java.util.HashMap.put(String, double)",
          "call w.Analysis.CustomEvent(String, java.util.HashMap)"},
         "{n:double=2}"},
    };
    for (const Row& row : rows) {
        // The rows share one bridge, so each starts from an empty record.
        b.bridge->Clear();
        // A null pointer and an empty set of parameters have the same result: the event is sent
        // with a Java null and no map is built.
        p.CustomEvent("ev", row.null ? nullptr : &row.parameters);
        EXPECT_EQ(b.bridge->Described(), row.calls) << row.what;
        auto sent = b.bridge->CallsOf("CustomEvent");
        ASSERT_EQ(sent.size(), 1u) << row.what;
        EXPECT_EQ(sent[0].args[0].AsString(), "ev");
        if (!row.map.empty()) {
            EXPECT_EQ(sent[0].args[1].Text(), row.map) << row.what;
            // The constructor is recorded under an empty method name, and its argument is the
            // initial capacity. That is the number of parameters given, not of those sent: the row
            // with the bool asks for 2 and puts 1.
            EXPECT_EQ(b.bridge->CallsOf("")[0].args[0].AsInt(), static_cast<int>(row.parameters.size())) << row.what;
            // HashMap.put is declared with Object parameters after type erasure, and JNI finds a
            // method by its exact signature. The argument types in the call text do not change
            // that.
            for (const auto& put : b.bridge->CallsOf("put"))
                EXPECT_EQ(put.signature, "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
        }
    }
    // The record still holds the last row here, so this looks at the map that was sent with the
    // bool left out.
    auto* map = dynamic_cast<JavaHashMap*>(b.bridge->CallsOf("CustomEvent")[0].args[1].AsObject().get());
    ASSERT_NE(map, nullptr);
}

// Init calls that return no object leave analytics and the other SDK without a wrapper. Their
// plug-in objects still exist, and their methods return without a call.
TEST(RZAnalysisPluginAndroid, WithoutAWrapperNothingIsSent) {
    Bridged b;
    RZPluginSDKMgr::Init();
    RZPluginSDKMgr::InitAnalysis("");
    RZPluginSDKMgr::InitOtherSDK("");
    b.bridge->Clear();
    AnalysisParameters one{{"a", RZArg(1)}};
    RZPluginSDKMgr::RZAnalysisPlugin()->CustomEvent("ev", &one);
    RZPluginSDKMgr::RZOtherSDKPlugin()->CustomMethod("sdk", "m");
    EXPECT_TRUE(b.bridge->Calls().empty());
}

TEST(RZOtherSDKPluginAndroid, CustomMethodTakesTwoStrings) {
    Bridged b;
    b.bridge->SetResult(kSdk, "InitOtherSDK", JavaValue::Object(std::make_shared<JavaObject>("w.Other")));
    RZPluginSDKMgr::Init();
    RZPluginSDKMgr::InitOtherSDK("");
    // Leaves out the start-up calls, so the list holds the one call under test.
    b.bridge->Clear();
    RZPluginSDKMgr::RZOtherSDKPlugin()->CustomMethod("sdk", "m");
    EXPECT_EQ(b.bridge->Described(), (std::vector<std::string>{"call w.Other.CustomMethod(String, String)"}));
}

// Turns each callback into one line of text, so a row of the table below can state the method and
// all its arguments as a single string.
struct RecordingListener : IRZADSListener {
    void onAdLoaded(const std::string& id) override { calls.push_back("onAdLoaded " + id); }
    void onAdFailedToLoad(const std::string& id, const std::string& e) override {
        calls.push_back("onAdFailedToLoad " + id + " " + e);
    }
    void onAdStarted(const std::string& id) override { calls.push_back("onAdStarted " + id); }
    void onAdOpened(const std::string& id) override { calls.push_back("onAdOpened " + id); }
    void onAdClosed(const std::string& id) override { calls.push_back("onAdClosed " + id); }
    void onAdLeftApplication(const std::string& id) override { calls.push_back("onAdLeftApplication " + id); }
    void onAdRewarded(const std::string& id, const std::string& type, float amount) override {
        // The amount is cut to an int, because std::to_string on a float would give "2.000000".
        calls.push_back("onAdRewarded " + id + " " + type + " " + std::to_string(static_cast<int>(amount)));
    }
    void onAdCompleted(const std::string& id) override { calls.push_back("onAdCompleted " + id); }
    std::vector<std::string> calls;
    std::thread::id thread;
};

// The proxy is the object Java calls by method name with loose arguments. Its return value says
// whether the call was understood, not whether somebody heard it: without a receiver a well-formed
// callback still returns true.
TEST(RZADSListener, ForwardsEachMethodUnchangedAndDropsWithoutAReceiver) {
    Bridged b;
    Android::RZADSListener proxy;
    EXPECT_EQ(proxy.ClassName(), "com.rezo.rzpluginsdk.RZADSListener");
    auto s = [](const char* v) { return JavaValue::String(v); };
    // Without a receiver the callback is dropped.
    EXPECT_TRUE(proxy.Invoke("onAdLoaded", {s("a")}));
    RecordingListener l;
    // The proxy was made before this receiver was set, so it has to look the receiver up at each
    // call and not when it is created.
    RZPluginSDKMgr::SetADSListener(&l);
    struct Row {
        std::string method;
        JavaArgs args;
        bool accepted;
        std::string heard;
    };
    // Arguments must match in number and exact type. A Double amount is refused where a Float is
    // accepted, an Int is no id, and a missing argument or an unknown method is refused too. A
    // refused call must not reach the receiver at all.
    const std::vector<Row> rows = {
        {"onAdLoaded", {s("a")}, true, "onAdLoaded a"},
        {"onAdFailedToLoad", {s("a"), s("why")}, true, "onAdFailedToLoad a why"},
        {"onAdStarted", {s("a")}, true, "onAdStarted a"},
        {"onAdOpened", {s("a")}, true, "onAdOpened a"},
        {"onAdClosed", {s("a")}, true, "onAdClosed a"},
        {"onAdLeftApplication", {s("a")}, true, "onAdLeftApplication a"},
        {"onAdRewarded", {s("a"), s("complete"), JavaValue::Float(2)}, true, "onAdRewarded a complete 2"},
        {"onAdCompleted", {s("a")}, true, "onAdCompleted a"},
        {"onAdRewarded", {s("a"), s("complete"), JavaValue::Double(2)}, false, ""},
        {"onAdLoaded", {JavaValue::Int(1)}, false, ""},
        {"onAdLoaded", {}, false, ""},
        {"onAdFailedToLoad", {s("a")}, false, ""},
        {"onSomethingElse", {s("a")}, false, ""},
    };
    for (const Row& row : rows) {
        l.calls.clear();
        EXPECT_EQ(proxy.Invoke(row.method, row.args), row.accepted) << row.method;
        // An empty expected text stands for no calls, not for one call with empty text.
        EXPECT_EQ(l.calls, row.heard.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.heard})
            << row.method;
    }
    // On the caller's thread.
    l.calls.clear();
    // The callback is delivered inside Invoke, with no frame in between: joining the thread is
    // enough for the line to be there, and it makes reading the list afterwards free of a data
    // race.
    std::thread([&] { proxy.Invoke("onAdClosed", {s("b")}); }).join();
    EXPECT_EQ(l.calls, (std::vector<std::string>{"onAdClosed b"}));
}

TEST(RZPluginSDKUtils, GetCustomBannerPosition) {
    RunOptions o;
    // Screen y counts from the bottom and the banner's y from the top, so the height enters each
    // result below.
    o.screenHeight = 1920;
    RunContext run(o);
    struct Row {
        Vec2 world;
        RZVector2Int screen;
    };
    // Without a camera the point is already in screen pixels. For (100.7, 300.2), y is 1920 -
    // 300.2 = 1619.8, giving (100, 1619). Cutting goes toward zero and not down: 1920 - 1920.5 =
    // -0.5 becomes 0, and 1920 - 1930.9 = -10.9 becomes -10.
    for (const Row& r : {Row{{100.7f, 300.2f}, {100, 1619}}, Row{{-0.5f, 1920.5f}, {0, 0}}, Row{{0, 0}, {0, 1920}},
                         Row{{-10.9f, 1930.9f}, {-10, -10}}}) {
        EXPECT_EQ(RZPluginSDKUtils::GetCustomBannerPosition(r.world, nullptr), r.screen)
            << r.world.x << "," << r.world.y;
    }
    // With a camera: its screen point of the world point, flipped to the top.
    SceneObject* go = run.CreateObject("Cam");
    Camera* cam = go->AddComponent<Camera>();
    // The expected point is taken from the camera itself, so the test does not depend on the
    // camera's default settings.
    Vec3 p = cam->WorldToScreenPoint(Vec3{1, 2, 0});
    RZVector2Int got = RZPluginSDKUtils::GetCustomBannerPosition({1, 2}, cam);
    EXPECT_EQ(got.x, static_cast<int>(p.x));
    // The flip comes before the cut to int. The other order can be one pixel off: 300.2 cut first
    // would give 1620 and not 1619.
    EXPECT_EQ(got.y, static_cast<int>(1920.0f - p.y));
}

}  // namespace
}  // namespace escape
