#pragma once
// The plug-in of desktop and headless builds, behind the same calls as the
// phone's: simulated adverts, analytics written as JSON lines, the channel
// name from the run's setting, the exit of the game, native dialogs, a toast.
//
// Adverts: each load is decided on a worker thread, which queues the answer
// on Loom to arrive the unit's latency after the request on the run's clock; the fill
// (the share of loads that succeed, spread evenly: 0.5 fails the first and
// fills the second) and the latency come from the advert configuration text
// given to "InitAds":
//   {"default": {"fill": 1, "latency": 0.5, "seconds": 2},
//    "adverts": {"rewardedvideo": {"kind": "rewarded", "permission": true, "amount": 1}}}
// A unit's kind ("banner", "interstitial", "rewarded") defaults from its id.
// Banners and rectangles are placeholders: shown, hidden and placed, logged.
// A rewarded video plays for "seconds" and ends with onAdRewarded "complete".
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

#include "engine/platform/java_bridge.h"
#include "engine/platform/loom.h"

namespace escape {

struct DesktopPluginOptions {
    std::string channel;                // "GetChannelName" answers it
    std::filesystem::path dataDir;      // the analytics log's folder; empty: the run's data folder
    enum class DialogAnswer { Submit, Cancel, None };
    DialogAnswer dialogAnswer = DialogAnswer::Submit;  // None leaves dialogs to AnswerDialog
    std::function<void()> exitGame;     // empty: the run is asked to quit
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
        int x = 0, y = 0, width = 0, height = 0;
        int loads = 0;
    };
    const AdvertState* Advert(const std::string& name) const;
    // Blocks until the worker has queued every answer asked of it so far.
    void WaitIdle();
    std::filesystem::path AnalyticsLogPath() const;
    // Dialogs shown and not yet answered, by id.
    const std::map<int, std::string>& OpenDialogs() const { return dialogs_; }
    // Sends "OnSubmit" or "OnCancel" for an open dialog to "RZDialogManager" now.
    bool AnswerDialog(int id, bool submit);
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
        float seconds = 2;
        bool permission = true;
        float amount = 1;
    };
    struct Request {
        enum class Kind { Load, Show, Stop } kind;
        std::string name;
        UnitSettings settings;
        double askedAt = 0;  // the run's clock when it was asked
    };

    JavaValue InitAds(const JavaArgs& args);
    JavaValue AdvertCall(const std::string& method, const JavaArgs& args);
    void CustomEvent(const JavaArgs& args);
    JavaValue ShowDialog(const std::string& method, const JavaArgs& args);
    UnitSettings SettingsFor(const std::string& name) const;
    void Post(Request request);
    void WorkerLoop();
    // Queues a listener callback due at `due` on the run's clock (worker thread).
    void Answer(double due, const std::string& name, std::string method, JavaArgs args);
    void SendDialogAnswer(int id, bool submit);

    DesktopPluginOptions options_;
    std::shared_ptr<LoomQueue> loom_;
    std::filesystem::path dataDir_;

    // Main thread.
    std::shared_ptr<JavaProxy> listener_;
    UnitSettings defaults_;
    std::map<std::string, UnitSettings> units_;
    std::map<std::string, AdvertState> adverts_;
    std::map<int, std::string> dialogs_;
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
