#pragma once
// The plug-in of desktop and headless builds, behind the same calls as the
// phone's: simulated adverts drawn over the game, analytics written as JSON
// lines, the channel name from the run's setting, the exit of the game,
// native dialogs drawn in the game, a toast.
//
// Adverts: each load is decided on a worker thread, which queues the answer
// on Loom to arrive the unit's latency after the request on the run's clock; the fill
// (the share of loads that succeed, spread evenly: 0.5 fails the first and
// fills the second) and the latency come from the advert configuration text
// given to "InitAds":
//   {"default": {"fill": 1, "latency": 0.5, "seconds": 5},
//    "adverts": {"rewardedvideo": {"kind": "rewarded", "permission": true, "amount": 1}}}
// A unit's kind ("banner", "rectangle", "interstitial", "rewarded") defaults
// from its id. Everything shown is drawn on the run's PluginOverlay:
// - Banners and rectangles are labelled boxes ("Advert: banner", "Advert:
//   rectangle"), centred on the position they were given (screen pixels from
//   the top-left; without one a banner stands at the bottom, a rectangle in
//   the middle), sized by "CreateCustom" or by their kind's size in
//   reference pixels times the scale factor given to "InitAds".
// - Interstitials and rewarded videos open a full-screen AdvertScreen with
//   a countdown of "seconds" and a close button. Closing a rewarded video
//   after its countdown answers onAdRewarded "complete" (and onAdCompleted),
//   earlier "incomplete" with the amount 0; both then onAdClosed. Those
//   answers, too, come from the worker.
// - Dialogs are drawn by the DialogPanel (the newest open one on top) and
//   answered by its buttons, unless an automatic answer is set for tests.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/dialog_panel.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/loom.h"

namespace escape {

struct DesktopPluginOptions {
    std::string channel;                // "GetChannelName" answers it
    std::filesystem::path dataDir;      // the analytics log's folder; empty: the run's data folder
    enum class DialogAnswer { Submit, Cancel, None };
    // None: the player answers the drawn dialog (or a test calls AnswerDialog);
    // Submit or Cancel: every dialog is answered so in the next frame.
    DialogAnswer dialogAnswer = DialogAnswer::None;
    std::function<void()> exitGame;     // empty: the run is asked to quit
    // False: requests are answered on the caller's thread, with the same answers
    // at the same times. For a run that is forked (a copy has no other threads).
    bool workerThread = true;
};

class DesktopPlugin : public IJavaBridge {
public:
    static constexpr const char* kAnalyticsLog = "analytics.log";
    static constexpr const char* kAdsWrapper = "com.rezo.rzpluginsdk.RZADSWarpper";
    static constexpr const char* kAnalysisWrapper = "com.rezo.rzpluginsdk.RZAnalysisWrapper";
    static constexpr const char* kOtherSDKWrapper = "com.rezo.rzpluginsdk.RZOtherSDKWrapper";

    // Main thread of a run (keeps the run's Loom queue for its worker).
    explicit DesktopPlugin(DesktopPluginOptions options = {});
    ~DesktopPlugin() override;

    // An advert unit as the plug-in sees it.
    struct AdvertState {
        std::string kind;
        bool created = false;
        bool ready = false;
        bool visible = false;
        bool showing = false;  // a full-screen advert is open
        bool placed = false;   // given a position (else the kind's default place)
        int x = 0, y = 0, width = 0, height = 0;  // centre from the top-left, size, screen pixels
        int loads = 0;
    };
    const AdvertState* Advert(const std::string& name) const;
    // Blocks until the worker has queued every answer asked of it so far.
    void WaitIdle();
    std::filesystem::path AnalyticsLogPath() const;
    // Dialogs shown and not yet answered, by id.
    const std::map<int, DialogPanel::Content>& OpenDialogs() const { return dialogs_; }
    // Sends "OnSubmit" or "OnCancel" for an open dialog to "RZDialogManager"
    // now, as its buttons do; false (and logged) when it is not open.
    bool AnswerDialog(int id, bool submit);
    // The close of a full-screen advert, as its close button does: whether
    // its countdown had run out goes to the worker, which answers.
    void CloseAdvert(const std::string& name, bool watched);
    const std::vector<std::string>& Toasts() const { return toasts_; }
    bool Initialized() const { return listener_ != nullptr; }

    JavaValue GetStatic(const std::string& className, const std::string& field) override;
    JavaValue CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) override;
    JavaValue Call(const JavaObjectRef& object, const std::string& method, const JavaArgs& args,
                   const std::string& signature) override;
    JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) override;

private:
    struct UnitSettings {
        std::string kind;
        double fill = 1;
        float latency = 0.5f;
        float seconds = 5;
        bool permission = true;
        float amount = 1;
    };
    struct Request {
        enum class Kind { Load, Show, Close, Stop } kind;
        std::string name;
        UnitSettings settings;
        double askedAt = 0;  // the run's clock when it was asked
        bool watched = false;  // Close: the countdown had run out
    };

    JavaValue InitAds(const JavaArgs& args);
    JavaValue AdvertCall(const std::string& method, const JavaArgs& args);
    void CustomEvent(const JavaArgs& args);
    JavaValue ShowDialog(const std::string& method, const JavaArgs& args);
    UnitSettings SettingsFor(const std::string& name) const;
    void Post(Request request);
    void WorkerLoop();
    void Serve(const Request& r);
    // Queues a listener callback due at `due` on the run's clock (worker thread).
    void Answer(double due, const std::string& name, std::string method, JavaArgs args);
    void SendDialogAnswer(int id, bool submit);
    // Main thread: what the overlay shows follows the plug-in's state.
    void OpenAdvertScreen(const std::string& name);
    void DrawPlaceholder(const std::string& name, AdvertState& a);
    void DrawDialogs();

    DesktopPluginOptions options_;
    std::shared_ptr<LoomQueue> loom_;
    std::filesystem::path dataDir_;

    // Main thread.
    std::shared_ptr<JavaProxy> listener_;
    UnitSettings defaults_;
    std::map<std::string, UnitSettings> units_;
    std::map<std::string, AdvertState> adverts_;
    float scaleFactor_ = 1;  // screen pixels per reference pixel, from "InitAds"
    std::map<int, DialogPanel::Content> dialogs_;
    int nextDialog_ = 1;
    std::vector<std::string> toasts_;
    // Alive while the plug-in is: answers queued on Loom check it before they act.
    std::shared_ptr<DesktopPlugin*> self_;

    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> requests_;
    bool busy_ = false;
    std::thread worker_;
    // Worker only: loads asked of each unit, for the even spread of the fill.
    std::map<std::string, long> workerLoads_;
};

}  // namespace escape
