// The desktop plug-in's overlay played as a player would, through the event
// system with the scripts' `press`, on a run booted through the director:
// the rewarded video closed after or before its countdown reaches the game
// as "RewardedVideoOverADS" [true] or [false]; a dialog of the dialog manager
// is answered by its drawn buttons; late answers are logged and change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/types/all_types.h"
#include "engine/core/log.h"
#include "engine/platform/desktop_plugin.h"
#include "game/ads/rz_ads_manager.h"
#include "game/ads/rz_dialog_manager.h"
#include "game/ads/vt_ads_manager.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_director_ui.h"
#include "tests/game/ads/start_up_fixture.h"
#include "tests/support/files.h"
#include "tests/support/script_play.h"

namespace escape {
namespace {

using RZPluginSDK::RZAdsManager;
using testing::Boot;
using testing::ReadTextFile;
using testing::StartUpFixture;

struct OverlayPlay : StartUpFixture {
    // A run at 10 frames a second whose adverts have started and loaded.
    void Start(const std::string& adsConfig) {
        RegisterAllTypes();  // the dialog manager's message entry points
        WriteConfig("RZADSCfg", adsConfig);
        // The game's own canvas, which the overlay lies over.
        folder.Write("Resources/RZUICanvas.json", std::string(ReadTextFile(ESCAPE_ASSETS_DIR "/Resources/RZUICanvas.json")));
        run = std::make_unique<RunContext>(Options(0.1));
        plugin = std::make_shared<DesktopPlugin>();
        InstallGameUiServices(*run);  // the director's input module takes the taps
        Boot(*run, plugin);
        testing::RegisterPlaySteps(steps);
        Frames(10);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Frame() {
        plugin->WaitIdle();
        run->Step();
    }
    script::ScriptOutcome Play(const std::string& text) {
        return testing::PlayScript(text, "overlay.script", steps, *run, [this] { Frame(); });
    }

    std::unique_ptr<RunContext> run;
    std::shared_ptr<DesktopPlugin> plugin;
    script::StepRegistry steps;
};

struct RewardCase {
    const char* name;
    const char* script;
    std::vector<bool> results;
};

TEST_F(OverlayPlay, ARewardedVideoPressedClosedAfterItsCountdownIsComplete) {
    const RewardCase cases[] = {
        {"after the countdown", "wait 5.2\npress PluginOverlay/RewardedVideo/Close\nframes 3\n", {true}},
        {"before it", "wait 2\npress PluginOverlay/RewardedVideo/Close\nframes 3\n", {false}},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(R"({"default": {"latency": 0.2, "seconds": 5}})");
        ASSERT_TRUE(VTADSManager::AdsIsReady(VTADSManager::RewardedvideoAdsID()));
        std::vector<bool> results;
        struct Listener {
            std::vector<bool>* out;
            void operator()(const std::string&, RZArgs args) { out->push_back(args[0].AsBool()); }
        } listener{&results};
        RZEventManager::SP().AddEvent(VTADSManager::RewardedVideoOver_ADS, RZEventHandler::FromCallable(&listener),
                                      &listener);
        EXPECT_EQ(VTADSManager::ShowRewardedVideo(), 4);
        auto outcome = Play(std::string("frames 2\nexpect-active PluginOverlay/RewardedVideo/Countdown\n") + c.script);
        EXPECT_TRUE(outcome.ok) << outcome.message;
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(run->Find("PluginOverlay/RewardedVideo"), nullptr);
        // Closed, so it loads again.
        Frames(4);
        EXPECT_TRUE(VTADSManager::AdsIsReady(VTADSManager::RewardedvideoAdsID()));
        RZEventManager::SP().RemoveAllEvent(&listener);
        run.reset();
    }
}

TEST_F(OverlayPlay, TheRewardedVideoTakesTheTapsAndItsCloseIsThere) {
    Start(R"({"default": {"latency": 0.2, "seconds": 5}})");
    EXPECT_EQ(VTADSManager::ShowRewardedVideo(), 4);
    // Before the plug-in has opened it there is nothing to press.
    auto early = Play("press PluginOverlay/RewardedVideo/Close\n");
    EXPECT_FALSE(early.ok);
    EXPECT_NE(early.message.find("found no object at \"PluginOverlay/RewardedVideo/Close\""), std::string::npos)
        << early.message;
    auto outcome = Play("frames 1\npress PluginOverlay/RewardedVideo\nexpect-active PluginOverlay/RewardedVideo\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

TEST_F(OverlayPlay, ADialogAnsweredByItsButtonReachesItsHandlerOnce) {
    Start("{}");
    std::vector<std::string> answers;
    auto dialog = RZDialogManager::SP().ShowDialogOK("Rate us", "Do you like it?", "Yes", "No",
                                                     [&](bool b) { answers.push_back(b ? "yes" : "no"); });
    auto outcome = Play(
        "frames 1\nexpect-active PluginOverlay/Dialog/Cancel\npress PluginOverlay/Dialog/OK\nframes 1\n");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(answers, (std::vector<std::string>{"yes"}));
    EXPECT_TRUE(RZDialogManager::SP().Delegates().empty());
    // Answers that come after the dialog was closed are logged and ignored.
    LogCapture log;
    EXPECT_FALSE(plugin->AnswerDialog(dialog->ID, false));
    RZDialogManager::SP().OnCancel(std::to_string(dialog->ID));
    EXPECT_TRUE(log.Contains("which is not open: ignored"));
    EXPECT_TRUE(log.Contains("undefined id:" + std::to_string(dialog->ID)));
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(OverlayPlay, ACallbackForAnAdvertWhoseUnitIsGoneIsLoggedAndIgnored) {
    Start(R"({"default": {"latency": 0.2}})");
    VTADSManager::ShowBanner(VTADSManager::BannerAdsID());
    Frames(1);
    EXPECT_NE(run->Find("PluginOverlay/Advert banner"), nullptr);
    RZEventManager::SP().ExecuteEvent(RZAdsManager::Remove_ADS);
    Frames(1);
    EXPECT_EQ(run->Find("PluginOverlay/Advert banner"), nullptr);
    LogCapture log;
    // The plug-in's late answers for the removed banner (as its threads would send them).
    RZAdsManager::SP().onAdClosed("banner");
    RZAdsManager::SP().onAdRewarded("banner", "complete", 1);
    Frames(1);
    EXPECT_TRUE(log.Contains("advert callback onAdClosed for \"banner\", which has no unit: ignored"));
    EXPECT_TRUE(log.Contains("advert callback onAdRewarded for \"banner\", which has no unit: ignored"));
    EXPECT_EQ(VTADSManager::ShowRewardedVideo(), 4);  // the rewarded video stays
}

}  // namespace
}  // namespace escape
