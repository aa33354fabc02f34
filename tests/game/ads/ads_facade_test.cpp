// The advert and analytics façades: nothing is called and nothing is answered
// yes before an adapter is installed; with one, every call and its answer go
// through; the ids and the adapter belong to the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "game/ads/vt_ads_manager.h"
#include "game/ads/vt_analysis.h"

namespace escape {
namespace {

using Calls = std::vector<std::string>;

// Stands in for the advert adapter: it writes each call as one line into the test's list and gives
// fixed answers. The answers differ from what the façade gives without an adapter (0 and false),
// so a façade that dropped a result would be noticed.
class RecordingAds : public IADSAdapter {
public:
    explicit RecordingAds(Calls& calls) : calls_(calls) {}
    void ShowBanner(const std::string& id) override { calls_.push_back("ShowBanner " + id); }
    void ShowBanner(const std::string& id, Vec2 pos, Camera* camera) override {
        // The coordinates are cut to whole numbers to keep the line short, so (3, -4) becomes
        // "3,-4". Of the camera just its presence is noted, as "seen" or "unseen".
        calls_.push_back("ShowBanner " + id + " " + std::to_string(static_cast<int>(pos.x)) + "," +
                         std::to_string(static_cast<int>(pos.y)) + (camera ? " seen" : " unseen"));
    }
    void HideBanner(const std::string& id) override { calls_.push_back("HideBanner " + id); }
    void ForceUpdatePosition(const std::string& id, int x, int y) override {
        calls_.push_back("ForceUpdatePosition " + id + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void PreLoadInterstitial() override { calls_.push_back("PreLoadInterstitial"); }
    void PreLoadRewardedVideo() override { calls_.push_back("PreLoadRewardedVideo"); }
    int ShowInterstitial() override {
        calls_.push_back("ShowInterstitial");
        // The two shows return different codes, OK (4) here and NoReady (3) for the video, so that
        // mixing them up in the façade would fail the test.
        return static_cast<int>(RZAdsCode::OK);
    }
    int ShowRewardedVideo() override {
        calls_.push_back("ShowRewardedVideo");
        return static_cast<int>(RZAdsCode::NoReady);
    }
    bool AdsIsPermission(const std::string& id) override {
        calls_.push_back("AdsIsPermission " + id);
        // Yes for a single id, and a different one in AdsIsReady, so a yes also proves that the
        // right id was passed on.
        return id == "rect";
    }
    bool AdsIsReady(const std::string& id) override {
        calls_.push_back("AdsIsReady " + id);
        return id == "rewardedvideo";
    }

private:
    // A reference and not a copy: the façade holds the adapter while the test reads the list
    // directly. The list must therefore outlive any call made through the adapter.
    Calls& calls_;
};

class RecordingAnalysis : public IAnalysisAdapter {
public:
    explicit RecordingAnalysis(Calls& calls) : calls_(calls) {}
    void CustomEvent(const std::string& id, const AnalysisParameters& parameters) override {
        std::string line = id;
        // Builds "id key=value key=value" in the order the parameters are iterated. Without
        // parameters the line is the bare id.
        for (const auto& [key, value] : parameters) line += " " + key + "=" + std::to_string(value.AsInt());
        calls_.push_back(line);
    }

private:
    Calls& calls_;
};

// Every operation once, with what it answered.
Calls CallEverything(Camera* camera) {
    // Holds what the façade answered, while the adapter, if there is one, records what it was
    // asked. Comparing both lists covers the two directions separately. The ids are read from the
    // façade, so changed ids would be used here too.
    Calls answers;
    VTADSManager::ShowBanner(VTADSManager::BannerAdsID());
    VTADSManager::ShowBanner(VTADSManager::RectAdsID(), Vec2(3, -4), camera);
    VTADSManager::HideBanner(VTADSManager::BannerAdsID());
    VTADSManager::ForceUpdatePosition(VTADSManager::RectAdsID(), 10, 20);
    VTADSManager::PreLoadInterstitial();
    VTADSManager::PreLoadRewardedVideo();
    answers.push_back("interstitial " + std::to_string(VTADSManager::ShowInterstitial()));
    answers.push_back("video " + std::to_string(VTADSManager::ShowRewardedVideo()));
    answers.push_back(std::string("permission ") +
                      (VTADSManager::AdsIsPermission(VTADSManager::RectAdsID()) ? "yes" : "no"));
    answers.push_back(std::string("ready ") +
                      (VTADSManager::AdsIsReady(VTADSManager::RewardedvideoAdsID()) ? "yes" : "no"));
    return answers;
}

TEST(VTADSManager, BeforeAnAdapterNothingIsCalledAndEverythingAnswersNo) {
    RunContext run;
    EXPECT_EQ(VTADSManager::ADSAdapter(), nullptr);
    EXPECT_EQ(VTADSManager::ShowRewardedVideo(), 0);
    EXPECT_FALSE(VTADSManager::AdsIsReady("rewardedvideo"));
    // The null camera does no harm, since no adapter is there to receive it.
    EXPECT_EQ(CallEverything(nullptr), (Calls{"interstitial 0", "video 0", "permission no", "ready no"}));
}

TEST(VTADSManager, WithAnAdapterEveryCallAndAnswerGoesThrough) {
    RunContext run;
    Calls calls;
    VTADSManager::Init(std::make_shared<RecordingAds>(calls));
    // A real component is created just to have a non-null pointer that the adapter will report as
    // "seen".
    Camera* camera = run.CreateObject("Cam")->AddComponent<Camera>();
    EXPECT_EQ(CallEverything(camera), (Calls{"interstitial 4", "video 3", "permission yes", "ready yes"}));
    EXPECT_EQ(calls, (Calls{"ShowBanner banner", "ShowBanner rect 3,-4 seen", "HideBanner banner",
                            "ForceUpdatePosition rect 10 20", "PreLoadInterstitial", "PreLoadRewardedVideo",
                            "ShowInterstitial", "ShowRewardedVideo", "AdsIsPermission rect",
                            "AdsIsReady rewardedvideo"}));
    // Removing the adapter silences the façade again.
    VTADSManager::Init(nullptr);
    // Emptied after the adapter is removed, so the check below speaks of the later call alone.
    calls.clear();
    EXPECT_EQ(VTADSManager::ShowInterstitial(), static_cast<int>(RZAdsCode::None));
    EXPECT_TRUE(calls.empty());
}

TEST(VTADSManager, ChangedIdsAreReadByLaterUsesAndBelongToTheRun) {
    // Declared outside the inner block because the list is read after the run that filled it has
    // ended.
    Calls calls;
    {
        RunContext run;
        EXPECT_EQ(VTADSManager::BannerAdsID(), "banner");
        EXPECT_EQ(VTADSManager::RectAdsID(), "rect");
        EXPECT_EQ(VTADSManager::InterstitialAdsID(), "interstitial");
        EXPECT_EQ(VTADSManager::RewardedvideoAdsID(), "rewardedvideo");
        // Compares the characters, not the pointers. The text matters because listeners of the
        // reward event subscribe by this name.
        EXPECT_STREQ(VTADSManager::RewardedVideoOver_ADS, "RewardedVideoOverADS");
        VTADSManager::Init(std::make_shared<RecordingAds>(calls));
        // The setter replaces the whole id, so the suffix is added to the current value. Running
        // this line twice would give "banner-zh-zh".
        VTADSManager::SetBannerAdsID(VTADSManager::BannerAdsID() + "-zh");
        VTADSManager::SetRectAdsID(VTADSManager::RectAdsID() + "-zh");
        VTADSManager::SetInterstitialAdsID(VTADSManager::InterstitialAdsID() + "-zh");
        VTADSManager::SetRewardedvideoAdsID(VTADSManager::RewardedvideoAdsID() + "-zh");
        // The façade passes on the id it is given and does not put in its own. A caller sees the
        // change because it asks for the id at the time of the call.
        VTADSManager::ShowBanner(VTADSManager::BannerAdsID());
        VTADSManager::AdsIsReady(VTADSManager::RewardedvideoAdsID());
        EXPECT_EQ(VTADSManager::RectAdsID(), "rect-zh");
        EXPECT_EQ(VTADSManager::InterstitialAdsID(), "interstitial-zh");
    }
    EXPECT_EQ(calls, (Calls{"ShowBanner banner-zh", "AdsIsReady rewardedvideo-zh"}));
    // The second run starts after the first has ended and gets the default ids and no adapter, so
    // nothing set in one run leaks into the next.
    RunContext next;
    EXPECT_EQ(VTADSManager::BannerAdsID(), "banner");
    EXPECT_EQ(VTADSManager::ADSAdapter(), nullptr);
}

TEST(VTAnalysis, ForwardsOnlyOnceAnAdapterIsInstalled) {
    RunContext run;
    Calls calls;
    // Sent without an adapter, this event is dropped and not kept for later: the list below holds
    // just the two events that follow Init.
    VTAnalysis::CustomEvent("level_start", {{"level", RZArg(3)}});
    EXPECT_EQ(VTAnalysis::AnalysisAdapter(), nullptr);
    VTAnalysis::Init(std::make_shared<RecordingAnalysis>(calls));
    VTAnalysis::CustomEvent("level_start", {{"level", RZArg(3)}, {"stage", RZArg(2)}});
    VTAnalysis::CustomEvent("quit");
    EXPECT_EQ(calls, (Calls{"level_start level=3 stage=2", "quit"}));
}

}  // namespace
}  // namespace escape
