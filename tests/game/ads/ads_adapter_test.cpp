// The adapter between the game's advert façade and the advert manager, the
// analytics adapter, and the plug-in start-up at launch with the encrypted
// configuration resources (present, missing, or under another key).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/desktop_plugin.h"
#include "engine/platform/loom.h"
#include "game/ads/rz_ads_to_vt_ads_adpater.h"
#include "game/ads/vt_ads_manager.h"
#include "game/ads/vt_analysis.h"
#include "game/ads/vt_plugin_sdk_util.h"
#include "game/core/rz_director.h"
#include "game/core/rz_launch_app.h"
#include "game/data/rz_encrypt.h"
#include "tests/game/ads/ads_world.h"
#include "tests/game/ads/start_up_fixture.h"
#include "tests/support/temp_folder.h"

namespace escape {
namespace {

using RZPluginSDK::RZAdsManager;
using testing::AdsWorld;
using testing::Boot;
using testing::StartUpFixture;

// An adapter that was created but not initialised answers 5 to both shows, which differs from the
// 0 the façade gives when no adapter is installed. The calls without a result are made as well, so
// that the empty call list at the end proves none of them reached the bridge.
TEST(RZAdsToVTAdsAdpater, BeforeInitNothingIsCalledAndTheShowsAnswerError) {
    AdsWorld w;
    RZAdsToVTAdsAdpater a;
    EXPECT_EQ(a.ShowInterstitial(), 5);
    EXPECT_EQ(a.ShowRewardedVideo(), 5);
    EXPECT_FALSE(a.AdsIsReady("rewardedvideo"));
    EXPECT_FALSE(a.AdsIsPermission("rewardedvideo"));
    a.ShowBanner("banner");
    a.ShowBanner("banner", {1, 2}, nullptr);
    a.HideBanner("banner");
    a.ForceUpdatePosition("banner", 1, 2);
    a.PreLoadInterstitial();
    a.PreLoadRewardedVideo();
    EXPECT_TRUE(w.bridge->Calls().empty());
    EXPECT_FALSE(a.Initialized());
}

// The first Init wins. The second passes another text and scale, yet the bridge sees one InitAds
// call and the four Create calls are not repeated.
TEST(RZAdsToVTAdsAdpater, InitTwiceCreatesTheUnitsOnce) {
    AdsWorld w;
    RZAdsToVTAdsAdpater a;
    a.Init("cfg", 0.5f, false);
    a.Init("cfg2", 1, false);
    EXPECT_EQ(w.bridge->CallsOf("InitAds").size(), 1u);
    // The vectors are compared element by element, so this fixes the creation order as well as the
    // ids.
    EXPECT_EQ(w.WrapperCalls("Create"), (std::vector<std::string>{"Create banner", "Create rect", "Create interstitial",
                                                                  "Create rewardedvideo"}));
    EXPECT_EQ(RZAdsManager::SP().UnitCount(), 4u);
    // Unit returns the base type, so the interstitial's own settings need the cast. The assertion
    // stops the test here if the unit is absent or of another type, since the next lines
    // dereference it.
    auto* inter = dynamic_cast<RZPluginSDK::RZInterstitialUnit*>(RZAdsManager::SP().Unit("interstitial"));
    ASSERT_NE(inter, nullptr);
    // The adapter sets the interstitial to wait for a request, and to grant one once 180 seconds
    // have passed.
    EXPECT_FALSE(inter->m_TimeFullAuto);
    EXPECT_EQ(inter->m_FullTime, 180.0f);
    // 45 seconds is the wait before a failed load is tried again, and the four units share it.
    for (const char* id : {"banner", "rect", "interstitial", "rewardedvideo"})
        EXPECT_EQ(RZAdsManager::SP().Unit(id)->ReLoadTime(), 45.0f) << id;
    EXPECT_TRUE(RZAdsManager::SP().Unit("rewardedvideo")->IsRewardedVideoAds());
}

// Calls run from the façade through the adapter and the manager to the wrapper. The adapter is
// initialised before it is installed, and the bridge is cleared after that, so the InitAds, Create
// and LoadAds calls of the start do not appear in the list compared below.
TEST(RZAdsToVTAdsAdpater, EachOperationReachesTheManager) {
    AdsWorld w;
    auto a = std::make_shared<RZAdsToVTAdsAdpater>();
    a->Init("cfg", 1, false);
    VTADSManager::Init(a);
    w.bridge->Clear();
    w.permission["rewardedvideo"] = true;
    w.ready["rewardedvideo"] = true;
    VTADSManager::ShowBanner("banner");
    // A position with a null camera still shows the advert. It gives two wrapper calls, ShowAds
    // and then ForceUpdatePosition, which is why "rect" appears twice in a row in the expected
    // list.
    VTADSManager::ShowBanner("rect", {100.7f, 300.2f}, nullptr);
    VTADSManager::HideBanner("banner");
    VTADSManager::ForceUpdatePosition("rect", 7, 8);
    VTADSManager::PreLoadInterstitial();
    VTADSManager::PreLoadRewardedVideo();
    EXPECT_EQ(VTADSManager::ShowInterstitial(), 0);  // its 180 s are not up
    // 4 is the OK code. Permission and readiness were both set above, so the show asks for
    // IsPermission, then AdsIsReady, and then calls ShowAds.
    EXPECT_EQ(VTADSManager::ShowRewardedVideo(), 4);
    EXPECT_TRUE(VTADSManager::AdsIsPermission("rewardedvideo"));
    EXPECT_TRUE(VTADSManager::AdsIsReady("rewardedvideo"));
    // No unit has this id, so the manager answers by itself and the expected list has no
    // AdsIsReady call for it.
    EXPECT_FALSE(VTADSManager::AdsIsReady("nope"));
    // Each call is reduced to its method and first argument, the advert id. The two preloads and
    // the interstitial that is still waiting leave no entry, so the list goes straight from the
    // second ForceUpdatePosition to the video's permission check.
    std::vector<std::string> got;
    for (const auto& c : w.bridge->Calls()) got.push_back(c.method + " " + c.args[0].AsString());
    EXPECT_EQ(got, (std::vector<std::string>{"ShowAds banner", "ShowAds rect", "ForceUpdatePosition rect",
                                             "HideAds banner", "ForceUpdatePosition rect", "IsPermission rewardedvideo",
                                             "AdsIsReady rewardedvideo", "ShowAds rewardedvideo",
                                             "IsPermission rewardedvideo", "AdsIsReady rewardedvideo"}));
}

TEST(RZAdsToVTAdsAdpater, TheChineseSuffix) {
    struct Row {
        std::string language;
        bool isZhAds;
        std::string suffix;
    };
    // The suffix needs both the flag and a mainland Chinese language, written with a hyphen or an
    // underscore. "zh-TW" with the flag set keeps the plain ids, so testing for a leading "zh"
    // alone would break that row.
    for (const Row& r : {Row{"zh-CN", true, "-zh"}, Row{"zh_CN.UTF-8", true, "-zh"}, Row{"zh-CN", false, ""},
                         Row{"zh-TW", true, ""}, Row{"en", true, ""}, Row{"ja", true, ""}}) {
        RunOptions o;
        o.language = r.language;
        // The ids belong to the run and Init changes them, so each row needs a new run. With one
        // run for all rows, the "-zh" of the first would still be there in the third, which
        // expects plain ids.
        RunContext run(o);
        JavaBridge::Install(std::make_shared<RecordingJavaBridge>());
        RZAdsToVTAdsAdpater a;
        a.Init("", 1, r.isZhAds);
        std::vector<std::string> ids{VTADSManager::BannerAdsID(), VTADSManager::RectAdsID(),
                                     VTADSManager::InterstitialAdsID(), VTADSManager::RewardedvideoAdsID()};
        EXPECT_EQ(ids, (std::vector<std::string>{"banner" + r.suffix, "rect" + r.suffix, "interstitial" + r.suffix,
                                                 "rewardedvideo" + r.suffix}))
            << r.language << " " << r.isZhAds;
        // The units and later calls use the changed ids.
        for (const auto& id : ids) EXPECT_NE(RZAdsManager::SP().Unit(id), nullptr) << id;
    }
}

// The same event is sent before and after the analytics plug-in is started. The first is dropped
// without a bridge call. For the second, the bridge must be told beforehand to return an object
// from InitAnalysis, and the manager's Init comes before InitAnalysis.
TEST(VTAnalysisAdpater, ForwardsToTheAnalyticsPlugInOrDoesNothing) {
    AdsWorld w;
    VTAnalysisAdpater a;
    a.CustomEvent("ev", {{"level", RZArg(3)}});
    EXPECT_TRUE(w.bridge->Calls().empty());
    w.bridge->SetResult(testing::kSdkClass, "InitAnalysis", JavaValue::Object(std::make_shared<JavaObject>("w.A")));
    RZPluginSDK::RZPluginSDKMgr::Init();
    RZPluginSDK::RZPluginSDKMgr::InitAnalysis("");
    w.bridge->Clear();
    a.CustomEvent("ev", {{"level", RZArg(3)}});
    ASSERT_EQ(w.bridge->CallsOf("CustomEvent").size(), 1u);
    // The parameters travel as a map in the second argument, and the integer 3 arrives there as a
    // double.
    EXPECT_EQ(w.bridge->CallsOf("CustomEvent")[0].args[1].Text(), "{level:double=3}");
}

// --- Start-up at launch -------------------------------------------------------

TEST_F(StartUpFixture, WithEveryResourceTheAdvertsStartATenthOfASecondLater) {
    // The resources are written before the run boots, because start-up reads them then.
    WriteConfig("RZOtherSDKCfg", "other text");
    WriteConfig("RZAnalyticsCfg", "analytics text");
    WriteConfig("RZADSCfg", "ads text");
    RunContext run(Options());
    LogCapture log;
    auto bridge = std::make_shared<RecordingJavaBridge>();
    Boot(run, bridge);
    // The key in use is compared with the first 14 bytes of the built-in one, as no other key was
    // set for this run.
    EXPECT_EQ(VTPluginSDKUtil::m_Key(), Bytes(VTPluginSDKUtil::kDefaultLaunchKey,
                                              VTPluginSDKUtil::kDefaultLaunchKey + 14));
    EXPECT_EQ(bridge->CallsOf("InitOtherSDK")[0].args[0].AsString(), "other text");
    EXPECT_EQ(bridge->CallsOf("InitAnalysis")[0].args[0].AsString(), "analytics text");
    EXPECT_NE(VTAnalysis::AnalysisAdapter(), nullptr);
    // The adverts wait 0.1 s, so after one step of 0.05 s there is no adapter yet and the façade
    // answers 0. The three further steps below bring the time to 0.2 s, past the delay.
    run.Step();  // 0.05 s
    EXPECT_TRUE(bridge->CallsOf("InitAds").empty());
    EXPECT_EQ(VTADSManager::ADSAdapter(), nullptr);
    EXPECT_EQ(VTADSManager::ShowRewardedVideo(), 0);
    for (int i = 0; i < 3; ++i) run.Step();
    auto init = bridge->CallsOf("InitAds");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].Describe(),
              "static com.rezo.rzpluginsdk.RZPluginSDK.InitAds(String, float, com.rezo.rzpluginsdk.RZADSListener)");
    EXPECT_EQ(init[0].args[0].AsString(), "ads text");
    // The plug-in is given the inverse of the interface scale: a scale of 2 would arrive as 0.5.
    EXPECT_FLOAT_EQ(init[0].args[1].AsFloat(), 1.0f / RZDirector::SP()->UIScale());
    ASSERT_NE(VTADSManager::ADSAdapter(), nullptr);
    EXPECT_EQ(RZAdsManager::SP().UnitCount(), 4u);
    EXPECT_EQ(VTADSManager::BannerAdsID(), "banner");
    // The back button hands the exit to the plug-in.
    RZDirector::EscapeButtonMethod()();
    EXPECT_EQ(bridge->CallsOf("ExiteGame").size(), 1u);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(VTPluginSDKUtil::kDefaultLaunchKey), std::string::npos);
}

// No resource is written here. Ten steps go well past the delay of the adverts, so the absence of
// InitAds is not just a matter of waiting. The back button has no handler either, as the plug-in
// that would take the exit was not started.
TEST_F(StartUpFixture, AMissingResourceSwitchesItsServiceOff) {
    RunContext run(Options());
    auto bridge = std::make_shared<RecordingJavaBridge>();
    Boot(run, bridge);
    for (int i = 0; i < 10; ++i) run.Step();
    EXPECT_TRUE(bridge->CallsOf("InitOtherSDK").empty());
    EXPECT_TRUE(bridge->CallsOf("InitAnalysis").empty());
    EXPECT_TRUE(bridge->CallsOf("InitAds").empty());
    EXPECT_TRUE(RZDirector::EscapeButtonMethod().Empty());
    EXPECT_EQ(VTAnalysis::AnalysisAdapter(), nullptr);
    EXPECT_EQ(VTADSManager::ShowRewardedVideo(), 0);
    EXPECT_FALSE(VTADSManager::AdsIsReady("rewardedvideo"));
}

TEST_F(StartUpFixture, AResourceUnderAnotherKeyIsReportedWithoutTheKeyAndStaysOff) {
    // The third argument is the key to encrypt with, here one that differs from the run's launch
    // key.
    WriteConfig("RZADSCfg", "ads text", "another key");
    RunContext run(Options());
    LogCapture log;
    auto bridge = std::make_shared<RecordingJavaBridge>();
    Boot(run, bridge);
    for (int i = 0; i < 4; ++i) run.Step();
    EXPECT_TRUE(bridge->CallsOf("InitAds").empty());
    EXPECT_TRUE(log.Contains("RZADSCfg does not decipher under the launch key"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(VTPluginSDKUtil::kDefaultLaunchKey), std::string::npos);
}

TEST_F(StartUpFixture, TheLaunchKeyIsASettingOfTheRun) {
    WriteConfig("RZADSCfg", "{}", "my own key");
    RunContext run(Options());
    // The key is set after the run exists, because it is a setting of that run, and before Boot,
    // which deciphers the resources with it.
    VTPluginSDKUtil::SetLaunchKey("my own key");
    auto bridge = std::make_shared<RecordingJavaBridge>();
    Boot(run, bridge);
    for (int i = 0; i < 4; ++i) run.Step();
    EXPECT_EQ(bridge->CallsOf("InitAds").size(), 1u);
}

// The shipped resources decipher under the built-in launch key into texts
// the desktop plug-in takes.
TEST(PluginConfigResources, TheShippedOnesDecipherUnderTheBuiltInKey) {
    RunOptions o;
    o.assetsDir = ESCAPE_ASSETS_DIR;
    RunContext run(o);
    for (const char* name : {VTPluginSDKUtil::kOtherSDKCfg, VTPluginSDKUtil::kAnalyticsCfg, VTPluginSDKUtil::kADSCfg}) {
        auto asset = run.GetResources().LoadText(name);
        ASSERT_NE(asset, nullptr) << name;
        auto text = RZEncrypt::DecryptToString(ByteView(asset->text), ByteView(VTPluginSDKUtil::kDefaultLaunchKey));
        ASSERT_TRUE(text.has_value()) << name;
        // An opening brace is a cheap sign that the text deciphered into a JSON object and not
        // into noise.
        EXPECT_EQ(text->front(), '{') << name;
    }
    Loom::Initialize();
    LogCapture log;
    auto plugin = std::make_shared<DesktopPlugin>();
    JavaBridge::Install(plugin);
    auto ads = RZEncrypt::DecryptToString(ByteView(run.GetResources().LoadText(VTPluginSDKUtil::kADSCfg)->text),
                                          ByteView(VTPluginSDKUtil::kDefaultLaunchKey));
    RZPluginSDK::RZPluginSDKMgr::Init();
    RZPluginSDK::RZPluginSDKMgr::InitADS(*ads, 1);
    // A refused configuration shows up in the log, so the capture has to be in place before
    // InitADS is called.
    EXPECT_FALSE(log.Contains("not a JSON object"));
    RZPluginSDK::RZPluginSDKMgr::RZADSPlugin()->Create("rewardedvideo-zh");
    EXPECT_EQ(plugin->Advert("rewardedvideo-zh")->kind, "rewarded");
}

}  // namespace
}  // namespace escape
