// The advert manager and its units over the recording bridge, driven by the
// run's clock through the scheduler and Loom: lookups, the interstitial's
// gate, the rewarded video's permission and its "complete", reload timers,
// "RemoveADS", and callbacks that arrive on another thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/loom.h"
#include "game/ads/rz_ads_manager.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_schedule.h"
#include "tests/game/ads/ads_world.h"

namespace escape {
namespace {

using namespace RZPluginSDK;
using testing::AdsWorld;

// Collects what "RewardedVideoOverADS" carried.
struct RewardListener {
    void operator()(const std::string&, RZArgs args) {
        // A correct event carries exactly one boolean. Anything else is noted as "bad", so a wrong
        // argument list cannot pass for a false reward.
        heard.push_back(args.size() == 1 && args[0].IsBool() ? (args[0].AsBool() ? "true" : "false") : "bad");
        // Runs in step with the list above: the entries at one index in both lists describe the
        // same event.
        onMain.push_back(Loom::IsMainThread());
    }
    std::vector<std::string> heard;
    std::vector<bool> onMain;
};

// Sets up the run's advert manager with four units and listens for the reward event. It needs an
// AdsWorld built before it, for the run and the bridge. The event handler keeps the address of the
// rewards member, so the object must stay where it was created while events can still be raised.
struct Manager {
    explicit Manager(AdsWorld& w, float interstitialTime = 180, bool autoShow = false) {
        std::vector<std::unique_ptr<RZAdsUnit>> list;
        list.push_back(std::make_unique<RZBannerUnit>("banner"));
        list.push_back(std::make_unique<RZBannerUnit>("rect"));
        // Kept as its own type until its timing is set, because the list holds base pointers.
        // After the move the manager's list owns it and the local pointer is empty.
        auto inter = std::make_unique<RZInterstitialUnit>("interstitial");
        inter->Init(autoShow, interstitialTime);
        list.push_back(std::move(inter));
        list.push_back(std::make_unique<RZRewardedvideoUnit>("rewardedvideo"));
        RZAdsManager::SP().Init(std::move(list), "cfg", 2);
        RZEventManager::SP().AddEvent(RZAdsManager::RewardedVideoOver_ADS, RZEventHandler::FromCallable(&rewards),
                                      &rewards);
        (void)w;
    }
    // A reference to the run's own manager. It and the listener below are ready before the
    // constructor's body uses them, although they are declared after it.
    RZAdsManager& m = RZAdsManager::SP();
    RewardListener rewards;
};

TEST(RZAdsManager, InitStartsThePlugInAndCreatesAndLoadsEveryUnitInOrder) {
    AdsWorld w;
    Manager mgr(w);
    auto init = w.bridge->CallsOf("InitAds");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].args[0].AsString(), "cfg");
    EXPECT_EQ(init[0].args[1].AsFloat(), 2.0f);
    EXPECT_EQ(RZPluginSDKMgr::ADSListener(), &mgr.m);
    EXPECT_TRUE(Loom::initialized());
    std::vector<std::string> order;
    // Filtering by the wrapper's class leaves out the calls to the plug-in class, such as InitAds.
    // The list shows that a unit is created and loaded before the next one is created.
    for (const auto& c : w.bridge->Calls()) {
        if (c.className == testing::kAdsWrapperClass) order.push_back(c.method + " " + c.args[0].AsString());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Create banner", "LoadAds banner", "Create rect", "LoadAds rect",
                                               "Create interstitial", "LoadAds interstitial", "Create rewardedvideo",
                                               "LoadAds rewardedvideo"}));
    EXPECT_EQ(mgr.m.UnitCount(), 4u);
    EXPECT_EQ(mgr.m.Unit("banner")->ReLoadTime(), 45.0f);
}

TEST(RZAdsManager, UnknownIdsGiveTheFallbacksAndCallNothing) {
    AdsWorld w;
    Manager mgr(w);
    w.bridge->Clear();
    EXPECT_EQ(mgr.m.ShowAds("nope"), RZAdsCode::Null);
    EXPECT_EQ(mgr.m.ShowAds("nope", {1, 2}, nullptr), RZAdsCode::Null);
    EXPECT_FALSE(mgr.m.AdsIsReady("nope"));
    EXPECT_FALSE(mgr.m.AdsIsPermission("nope"));
    mgr.m.HideAds("nope");
    mgr.m.ForceUpdatePosition("nope", 1, 2);
    // These three callbacks share one signature, so they can be called through a member pointer.
    // The reward callback takes more arguments and is called separately below.
    for (auto cb : {&RZAdsManager::onAdLoaded, &RZAdsManager::onAdClosed, &RZAdsManager::onAdOpened}) (mgr.m.*cb)("nope");
    mgr.m.onAdRewarded("nope", "complete", 1);
    // Callback work can be put off to the next frame, so two frames pass before concluding that
    // nothing happened.
    w.Frames(2);
    EXPECT_TRUE(w.bridge->Calls().empty());
    EXPECT_TRUE(mgr.rewards.heard.empty());
}

TEST(RZAdsManager, BannersShowHidePlaceAndAreNotReloadedOnClose) {
    AdsWorld w;
    Manager mgr(w);
    w.bridge->Clear();
    // A banner answers None even when it is shown, so this code does not mean that the request was
    // refused.
    EXPECT_EQ(mgr.m.ShowAds("banner"), RZAdsCode::None);
    mgr.m.HideAds("banner");
    mgr.m.ForceUpdatePosition("banner", 3, 4);
    // At a world position without a camera: shown, then placed (1920-pixel screen).
    EXPECT_EQ(mgr.m.ShowAds("rect", {100.7f, 300.2f}, nullptr), RZAdsCode::None);
    // The wrapper calls compared below end without a LoadAds, which proves that closing a banner
    // does not load it again.
    mgr.m.onAdClosed("banner");
    EXPECT_EQ(w.bridge->Described(), (std::vector<std::string>{
                                         "call test.AdsWrapper.ShowAds(String)",
                                         "call test.AdsWrapper.HideAds(String)",
                                         "call test.AdsWrapper.ForceUpdatePosition(String, int, int)",
                                         "call test.AdsWrapper.ShowAds(String)",
                                         "call test.AdsWrapper.ForceUpdatePosition(String, int, int)",
                                     }));
    auto place = w.bridge->CallsOf("ForceUpdatePosition")[1].args;
    EXPECT_EQ(place[0].AsString(), "rect");
    EXPECT_EQ(place[1].AsInt(), 100);
    // World y runs upwards and the plug-in's y downwards, so the height is turned over before the
    // fraction is cut: 1920 - 300.2 = 1619.8, which becomes 1619. The x of 100.7 simply becomes
    // 100.
    EXPECT_EQ(place[2].AsInt(), 1619);
}

// Readiness is set from the start, so the first refusals come from the time alone.
TEST(RZInterstitialUnit, GatedAt180SecondsOfSchedulerTime) {
    AdsWorld w;  // one second a frame
    Manager mgr(w);
    w.ready["interstitial"] = true;
    w.Frames(10);
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::None);
    w.Frames(169);  // 179 s
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::None);
    EXPECT_TRUE(w.WrapperCalls("ShowAds").empty());
    w.Frames(1);  // 180 s
    // Time up, but nothing loaded: NoReady, and the time stays up.
    w.ready["interstitial"] = false;
    // A request that finds no advert does not use up the waiting time. Five seconds later the
    // answer is still NoReady and not None, and as soon as the table says ready the show succeeds.
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::NoReady);
    w.Frames(5);
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::NoReady);
    w.ready["interstitial"] = true;
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::OK);
    EXPECT_EQ(w.WrapperCalls("ShowAds"), (std::vector<std::string>{"ShowAds interstitial"}));
    // The successful show started the wait anew. This second and the 178 below make 179, still too
    // early, and one more reaches 180.
    w.Frames(1);
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::None);
    // The next one no sooner than 180 s after the last.
    w.Frames(178);
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::None);
    w.Frames(1);
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::OK);
}

TEST(RZInterstitialUnit, ClosingReloadsAtOnce) {
    AdsWorld w;
    Manager mgr(w);
    w.bridge->Clear();
    mgr.m.onAdClosed("interstitial");
    mgr.m.onAdClosed("rewardedvideo");
    mgr.m.onAdOpened("interstitial");
    // No frame has passed, so both reloads happened inside onAdClosed itself. Opening an advert
    // adds no load.
    EXPECT_EQ(w.WrapperCalls("LoadAds"), (std::vector<std::string>{"LoadAds interstitial", "LoadAds rewardedvideo"}));
}

TEST(RZInterstitialUnit, WithoutGatingEveryRequestThatFindsAnAdvertShows) {
    AdsWorld w;
    // A time of 0 switches the waiting off, leaving readiness as the one condition. Of the four
    // requests, the one without an advert fails and three show.
    Manager mgr(w, 0);
    for (bool loaded : {true, true, false, true}) {
        w.ready["interstitial"] = loaded;
        EXPECT_EQ(mgr.m.ShowAds("interstitial"), loaded ? RZAdsCode::OK : RZAdsCode::NoReady);
    }
    EXPECT_EQ(w.WrapperCalls("ShowAds").size(), 3u);
}

TEST(RZInterstitialUnit, AutomaticShowsWhenTheTimeIsUpAndRefusesRequests) {
    AdsWorld w;
    Manager mgr(w, 5, true);
    w.ready["interstitial"] = true;
    // The advert is ready, yet the request gets None: in automatic mode the unit chooses the
    // moment itself, and after five frames it shows without being asked.
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::None);
    w.Frames(4);
    EXPECT_TRUE(w.WrapperCalls("ShowAds").empty());
    w.Frames(1);
    EXPECT_EQ(w.WrapperCalls("ShowAds").size(), 1u);
    // Not ready when the time is up: tried again every frame.
    w.ready["interstitial"] = false;
    // The time is up again after five of these seven frames, and the advert is not ready. The wait
    // is not started over, so a single frame is enough once it becomes ready.
    w.Frames(7);
    EXPECT_EQ(w.WrapperCalls("ShowAds").size(), 1u);
    w.ready["interstitial"] = true;
    w.Frames(1);
    EXPECT_EQ(w.WrapperCalls("ShowAds").size(), 2u);
    // A failed last load holds the automatic show back.
    mgr.m.onAdFailedToLoad("interstitial", "x");
    // Six frames exceed the five-second wait and the table still says ready, so the failed load
    // alone keeps the show back. The 45-second reload is still far off.
    w.Frames(6);
    EXPECT_EQ(w.WrapperCalls("ShowAds").size(), 2u);
}

TEST(RZRewardedvideoUnit, PermissionThenReadiness) {
    AdsWorld w;
    Manager mgr(w);
    struct Row {
        bool permission, ready;
        RZAdsCode code;
    };
    // Permission is asked first: without it the answer is NoPermission whether or not an advert is
    // ready. Just the last row gets through, which the single ShowAds at the end confirms.
    for (const Row& r : {Row{false, true, RZAdsCode::NoPermission}, Row{false, false, RZAdsCode::NoPermission},
                         Row{true, false, RZAdsCode::NoReady}, Row{true, true, RZAdsCode::OK}}) {
        w.permission["rewardedvideo"] = r.permission;
        w.ready["rewardedvideo"] = r.ready;
        EXPECT_EQ(mgr.m.ShowAds("rewardedvideo"), r.code) << r.permission << r.ready;
        EXPECT_EQ(mgr.m.AdsIsPermission("rewardedvideo"), r.permission);
        EXPECT_EQ(mgr.m.AdsIsReady("rewardedvideo"), r.ready);
    }
    EXPECT_EQ(w.WrapperCalls("ShowAds"), (std::vector<std::string>{"ShowAds rewardedvideo"}));
}

TEST(RZRewardedvideoUnit, OnlyAnExactCompleteCountsAndTheAnswerComesOneFrameLater) {
    struct Row {
        std::string type;
        std::string heard;
    };
    for (const Row& r : {Row{"complete", "true"}, Row{"COMPLETE", "false"}, Row{"Complete", "false"},
                         Row{"skipped", "false"}, Row{"", "false"}}) {
        // A new world and manager for each row, so the listener holds the answer of that row
        // alone.
        AdsWorld w;
        Manager mgr(w);
        mgr.m.onAdRewarded("rewardedvideo", r.type, 1);
        // The reward is not raised inside the callback. It waits for the next frame, so a listener
        // must not expect it when onAdRewarded returns.
        EXPECT_TRUE(mgr.rewards.heard.empty()) << r.type;
        w.Frames(1);
        EXPECT_EQ(mgr.rewards.heard, (std::vector<std::string>{r.heard})) << r.type;
        EXPECT_EQ(mgr.rewards.onMain, (std::vector<bool>{true}));
    }
}

TEST(RZRewardedvideoUnit, ARewardFromThePlugInsThreadIsRaisedOnTheMainThread) {
    AdsWorld w;
    Manager mgr(w);
    // The callback is invoked by name with Java values, the way the plug-in calls it. Joining the
    // thread first means the call has been handed over completely, so the empty list below shows
    // that it waits for the main thread and not that it is late.
    std::thread([] {
        RZPluginSDKMgr::m_RZADSListener()->Invoke(
            "onAdRewarded",
            {JavaValue::String("rewardedvideo"), JavaValue::String("complete"), JavaValue::Float(1)});
    }).join();
    EXPECT_TRUE(mgr.rewards.heard.empty());
    w.Frames(1);
    EXPECT_EQ(mgr.rewards.heard, (std::vector<std::string>{"true"}));
    EXPECT_EQ(mgr.rewards.onMain, (std::vector<bool>{true}));
    // A close without a reward raises nothing.
    mgr.m.onAdClosed("rewardedvideo");
    // Gives a put-off event the chance to arrive. The count stays at 1, the reward from before.
    w.Frames(1);
    EXPECT_EQ(mgr.rewards.heard.size(), 1u);
}

TEST(RZAdsManager, CallbacksFromAnotherThreadReachTheUnitsOnTheMainThread) {
    AdsWorld w;
    Manager mgr(w);
    std::thread([] {
        RZPluginSDKMgr::m_RZADSListener()->Invoke("onAdFailedToLoad",
                                                  {JavaValue::String("banner"), JavaValue::String("x")});
    }).join();
    EXPECT_FALSE(mgr.m.Unit("banner")->IsFailed());
    // Asks the scheduler for the banner's reload timer. Finding none shows that the other thread
    // touched neither the unit's failed flag nor the scheduler before the main thread's frame.
    EXPECT_EQ(RZSchedule::SP().Find(RZLoopHandler::Bind<&RZAdsUnit::_timerLoadAds>(mgr.m.Unit("banner")),
                                    mgr.m.Unit("banner")),
              nullptr);
    w.Frames(1);
    EXPECT_TRUE(mgr.m.Unit("banner")->IsFailed());
    std::thread([] { RZPluginSDKMgr::m_RZADSListener()->Invoke("onAdLoaded", {JavaValue::String("banner")}); }).join();
    w.Frames(1);
    EXPECT_FALSE(mgr.m.Unit("banner")->IsFailed());
}

// The first failure would reload at second 45. The second, at 20, moves that to 65: after 20 + 44
// = 64 seconds there is no load, and the next second brings exactly one. A timer left over from
// the first failure would already have fired at 45.
TEST(RZAdsUnit, TwoFailuresTwentySecondsApartLeaveOneTimerFiring45SecondsAfterTheSecond) {
    AdsWorld w;
    Manager mgr(w);
    w.bridge->Clear();
    mgr.m.onAdFailedToLoad("banner", "no fill");
    w.Frames(20);
    mgr.m.onAdFailedToLoad("banner", "no fill");
    w.Frames(44);
    EXPECT_TRUE(w.WrapperCalls("LoadAds").empty());
    w.Frames(1);
    EXPECT_EQ(w.WrapperCalls("LoadAds"), (std::vector<std::string>{"LoadAds banner"}));
    // And every 45 s after, until a load succeeds.
    w.Frames(45);
    EXPECT_EQ(w.WrapperCalls("LoadAds").size(), 2u);
    // A successful load ends the repetition as well as the failed state. The 100 seconds that
    // follow would otherwise hold two more loads.
    mgr.m.onAdLoaded("banner");
    w.Frames(100);
    EXPECT_EQ(w.WrapperCalls("LoadAds").size(), 2u);
    EXPECT_FALSE(mgr.m.Unit("banner")->IsFailed());
}

TEST(RZAdsUnit, ALoadInBetweenRemovesTheTimer) {
    AdsWorld w;
    Manager mgr(w);
    w.bridge->Clear();
    mgr.m.onAdFailedToLoad("rect", "no fill");
    EXPECT_TRUE(mgr.m.Unit("rect")->IsFailed());
    w.Frames(20);
    mgr.m.onAdLoaded("rect");
    // Brings the time to 80 seconds after the failure, well past the 45 at which the timer would
    // have fired.
    w.Frames(60);
    EXPECT_TRUE(w.WrapperCalls("LoadAds").empty());
}

TEST(RZAdsManager, RemoveADSLeavesOnlyTheRewardedVideos) {
    AdsWorld w;
    Manager mgr(w);
    w.bridge->Clear();
    mgr.m.onAdFailedToLoad("banner", "x");  // its timer goes with it
    // The manager hears this event through the event bus and destroys the units that are not
    // rewarded videos. The expected order is alphabetical by id, not the order of creation.
    RZEventManager::SP().ExecuteEvent(RZAdsManager::Remove_ADS);
    EXPECT_TRUE(mgr.m.RemovedAds());
    EXPECT_EQ(w.WrapperCalls("Destory"),
              (std::vector<std::string>{"Destory banner", "Destory interstitial", "Destory rect"}));
    // Null is the code for an unknown id: the units are gone from the manager and not merely
    // hidden.
    EXPECT_EQ(mgr.m.ShowAds("banner"), RZAdsCode::Null);
    EXPECT_EQ(mgr.m.ShowAds("interstitial"), RZAdsCode::Null);
    w.permission["rewardedvideo"] = w.ready["rewardedvideo"] = true;
    EXPECT_EQ(mgr.m.ShowAds("rewardedvideo"), RZAdsCode::OK);
    // Long enough for the banner's 45-second reload to have fired twice, had its timer outlived
    // the unit.
    w.Frames(100);
    EXPECT_TRUE(w.WrapperCalls("LoadAds").empty());
    // A later Init does not bring them back.
    std::vector<std::unique_ptr<RZAdsUnit>> again;
    again.push_back(std::make_unique<RZBannerUnit>("banner"));
    again.push_back(std::make_unique<RZRewardedvideoUnit>("video2"));
    // The removal outlasts a new Init: the banner in the list is left out, while the new rewarded
    // video is taken.
    mgr.m.Init(std::move(again), "cfg", 1);
    EXPECT_EQ(mgr.m.Unit("banner"), nullptr);
    EXPECT_NE(mgr.m.Unit("video2"), nullptr);
}

}  // namespace
}  // namespace escape
