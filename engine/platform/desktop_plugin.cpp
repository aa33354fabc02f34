/*
 * Answers the game's Java plug-in calls on the desktop: adverts, analytics events, dialogs and
 * toasts. CallStatic and Call pick the handler by class and method name. For adverts, AdvertCall
 * updates adverts_ and posts a Request; Serve, on the worker thread or inline, turns it into
 * Answers, which loom_ runs when due to update the advert and tell listener_. InitAds comes first,
 * since it sets the listener and the advert settings. The mutex guards only requests_ and busy_;
 * adverts_, units_ and dialogs_ stay with the main thread, so Serve must not touch them.
 */
#include "engine/platform/desktop_plugin.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/advert_placeholder.h"
#include "engine/platform/advert_screen.h"
#include "engine/platform/plugin_names.h"
#include "engine/platform/toast_view.h"

namespace escape {

namespace pn = plugin_names;

namespace {

// Carries the text from makeText to show, where Call recognises it by its type.
class ToastObject : public JavaObject {
public:
    explicit ToastObject(std::string text) : JavaObject(pn::kToast), text(std::move(text)) {}
    std::string text;
};

// Used when the settings give no kind. The first match wins, so an id with both "rewarded" and
// "rect" is rewarded, and an id with none of the words is a banner.
std::string KindFromId(const std::string& id) {
    if (id.find("rewarded") != std::string::npos) return "rewarded";
    if (id.find("interstitial") != std::string::npos) return "interstitial";
    if (id.find("rect") != std::string::npos) return "rectangle";
    return "banner";
}

// These kinds are drawn at once as a box on the overlay; the others go through a Show request and
// open an AdvertScreen.
bool IsPlaceholder(const std::string& kind) { return kind == "banner" || kind == "rectangle"; }

// The usual phone sizes (320 x 50 and 300 x 250 points) on a phone 360 points wide, in
// reference pixels of the game's 640-pixel-wide reference screen.
Vec2 DefaultSize(const std::string& kind) { return kind == "rectangle" ? Vec2{534, 444} : Vec2{568, 88}; }

// Overwrites only the fields that are present with the right type and leaves the rest of s as it
// was. InitAds relies on this to let units inherit the defaults.
void ReadSettings(const nlohmann::json& j, auto& s) {
    if (!j.is_object()) return;
    if (auto it = j.find("kind"); it != j.end() && it->is_string()) s.kind = it->template get<std::string>();
    // Held to 0..1, as Serve treats it as the share of loads that fill.
    if (auto it = j.find("fill"); it != j.end() && it->is_number()) s.fill = std::clamp(it->template get<double>(), 0.0, 1.0);
    if (auto it = j.find("latency"); it != j.end() && it->is_number()) s.latency = std::max(0.0f, it->template get<float>());
    if (auto it = j.find("seconds"); it != j.end() && it->is_number()) s.seconds = std::max(0.0f, it->template get<float>());
    if (auto it = j.find("permission"); it != j.end() && it->is_boolean()) s.permission = it->template get<bool>();
    if (auto it = j.find("amount"); it != j.end() && it->is_number()) s.amount = it->template get<float>();
}

nlohmann::json JsonOf(const JavaValue& v) {
    switch (v.Type()) {
        case JavaType::String: return v.AsString();
        case JavaType::Int: return v.AsInt();
        case JavaType::Float: return v.AsFloat();
        case JavaType::Double: return v.AsDouble();
        case JavaType::Boolean: return v.AsBoolean();
        // Other types, objects among them, are written as null.
        default: return nullptr;
    }
}

}  // namespace

// self_ is a shared pointer to this object's address. Callbacks that may outlive the plug-in hold
// a weak copy of it, so after destruction their lock fails and they do nothing.
DesktopPlugin::DesktopPlugin(DesktopPluginOptions options)
    : options_(std::move(options)), loom_(Loom::Queue()), self_(std::make_shared<DesktopPlugin*>(this)) {
    dataDir_ = options_.dataDir.empty() ? RunContext::Current().App().persistentDataPath : options_.dataDir;
    // Without a worker, Post serves each request on the calling thread, so there is nothing to
    // wait for.
    if (!options_.workerThread) return;
    worker_ = std::thread([this] { WorkerLoop(); });
    // The worker's answers reach the frame after the request, whatever the
    // thread's scheduling: a run, and a playthrough script, go the same way each time.
    loom_->SetSettle(this, [this] { WaitIdle(); });
}

DesktopPlugin::~DesktopPlugin() {
    if (!worker_.joinable()) return;
    // Cleared first, so that loom_ no longer calls WaitIdle on an object that is being destroyed.
    loom_->ClearSettle(this);
    // Stop goes to the back of the queue: the worker serves what was posted before it, then leaves
    // its loop and can be joined.
    Post({Request::Kind::Stop, {}, {}, 0});
    worker_.join();
}

const DesktopPlugin::AdvertState* DesktopPlugin::Advert(const std::string& name) const {
    auto it = adverts_.find(name);
    return it == adverts_.end() ? nullptr : &it->second;
}

std::filesystem::path DesktopPlugin::AnalyticsLogPath() const { return dataDir_ / kAnalyticsLog; }

// Hands a request to the worker, or serves it here when there is none. Either way the results come
// back through loom_, so callers see the same path.
void DesktopPlugin::Post(Request request) {
    if (!worker_.joinable()) {
        if (request.kind != Request::Kind::Stop) Serve(request);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    // Notified after the lock is released, so the worker does not wake only to wait for the mutex.
    wake_.notify_one();
}

void DesktopPlugin::WaitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the request being served has already been taken off it, and
    // its answers may not be queued yet. Calling this from the worker during Serve would wait
    // forever, since busy_ is then true.
    idle_.wait(lock, [this] { return requests_.empty() && !busy_; });
}

void DesktopPlugin::WorkerLoop() {
    for (;;) {
        Request r;
        {
            std::unique_lock lock(mutex_);
            // The condition is checked again on each wake, so a wake without a request goes back
            // to waiting.
            wake_.wait(lock, [this] { return !requests_.empty(); });
            r = std::move(requests_.front());
            requests_.pop_front();
            if (r.kind == Request::Kind::Stop) {
                idle_.notify_all();
                return;
            }
            // Set under the same lock as the pop, so WaitIdle cannot see an empty queue and an
            // idle worker in between.
            busy_ = true;
        }
        // Served without the mutex, so the main thread can post more requests meanwhile.
        Serve(r);
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (requests_.empty()) idle_.notify_all();
        }
    }
}

// Turns one request into the listener calls an advert makes. It works from the settings copied
// into the request and from its own load counts, because it may run on the worker while the main
// thread changes the adverts.
void DesktopPlugin::Serve(const Request& r) {
    const UnitSettings& s = r.settings;
    const double t = r.askedAt;
    if (r.kind == Request::Kind::Load) {
        // Counted by advert name from 0. Destroying an advert does not reset the count, so the
        // pattern of fills goes on when it is created again.
        long n = workerLoads_[r.name]++;
        // The n-th load fills when it takes the filled count past a whole number.
        bool filled = std::floor(static_cast<double>(n + 1) * s.fill) > std::floor(static_cast<double>(n) * s.fill);
        if (filled) Answer(t + s.latency, r.name, "onAdLoaded", {JavaValue::String(r.name)});
        else Answer(t + s.latency, r.name, "onAdFailedToLoad", {JavaValue::String(r.name), JavaValue::String("no fill")});
    } else if (r.kind == Request::Kind::Show) {
        Answer(t, r.name, "onAdOpened", {JavaValue::String(r.name)});
        if (s.kind == "rewarded") Answer(t, r.name, "onAdStarted", {JavaValue::String(r.name)});
    } else if (r.kind == Request::Kind::Close) {
        // A rewarded advert reports its reward even when closed early, then as "incomplete" with
        // amount 0; onAdCompleted is added only when it was watched to the end. The close is
        // queued last for both full-screen kinds.
        if (s.kind == "rewarded") {
            Answer(t, r.name, "onAdRewarded",
                   {JavaValue::String(r.name), JavaValue::String(r.watched ? "complete" : "incomplete"),
                    JavaValue::Float(r.watched ? s.amount : 0)});
            if (r.watched) Answer(t, r.name, "onAdCompleted", {JavaValue::String(r.name)});
        }
        Answer(t, r.name, "onAdClosed", {JavaValue::String(r.name)});
    }
}

// Queues one listener call for the game time `due`. May run on the worker, so it only captures
// copies here; the advert's state is changed inside the queued function.
void DesktopPlugin::Answer(double due, const std::string& name, std::string method, JavaArgs args) {
    std::weak_ptr<DesktopPlugin*> weak = self_;
    loom_->QueueAt(
        [weak, name, method = std::move(method), args = std::move(args)](const std::any&) {
            auto alive = weak.lock();
            if (!alive) return;
            DesktopPlugin& p = **alive;
            // Looked up by name when the answer falls due, because the advert may have been
            // destroyed since the request.
            auto it = p.adverts_.find(name);
            if (it == p.adverts_.end()) {
                Log::Info("desktop plug-in: " + method + " for advert " + name + ", which is gone: dropped");
                return;
            }
            AdvertState& a = it->second;
            // State changes before the listener is told, so a listener that asks AdsIsReady during
            // onAdLoaded gets true. The Invoke stays last, since the listener may destroy this
            // advert and end the entry that `a` refers to.
            if (method == "onAdLoaded") a.ready = true;
            if (method == "onAdOpened") {
                a.showing = true;
                p.OpenAdvertScreen(name);
            }
            if (method == "onAdClosed") a.showing = false;
            if (p.listener_) p.listener_->Invoke(method, args);
        },
        due);
}

// Returns a copy: the advert's own settings if the configuration lists it, otherwise the defaults.
// Only a kind left empty by both is guessed from the id.
DesktopPlugin::UnitSettings DesktopPlugin::SettingsFor(const std::string& name) const {
    auto it = units_.find(name);
    UnitSettings s = it == units_.end() ? defaults_ : it->second;
    if (s.kind.empty()) s.kind = KindFromId(name);
    return s;
}

JavaValue DesktopPlugin::GetStatic(const std::string& className, const std::string& field) {
    if (className == pn::kActivityClass && field == pn::kCurrentActivityField) {
        // A new object each time will do, since Call goes by the class name and not by identity.
        return JavaValue::Object(std::make_shared<JavaObject>("android.app.Activity"));
    }
    if (className == pn::kToast && field == "LENGTH_LONG") return JavaValue::Int(1);
    Log::Warning("desktop plug-in: no static field " + className + "." + field);
    return {};
}

// Serves the static entry points. The wrappers it returns are plain objects that carry only a
// class name, by which Call later finds the right handler. An unknown method logs a warning and
// returns an empty value.
JavaValue DesktopPlugin::CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) {
    if (className == pn::kRZPluginSDK) {
        if (method == "InitAds") return InitAds(args);
        if (method == "InitAnalysis") return JavaValue::Object(std::make_shared<JavaObject>(kAnalysisWrapper));
        if (method == "InitOtherSDK") return JavaValue::Object(std::make_shared<JavaObject>(kOtherSDKWrapper));
        if (method == "GetChannelName") return JavaValue::String(options_.channel);
        if (method == "ExiteGame") {
            Log::Info("desktop plug-in: the game ends");
            // A handler in the options takes the place of the quit request; the two are not
            // combined.
            if (options_.exitGame) options_.exitGame();
            else RunContext::Current().RequestQuit();
            return {};
        }
    }
    if (className == pn::kDialogManager) return ShowDialog(method, args);
    if (className == pn::kToast && method == "makeText" && args.size() == 3) {
        // Of context, text and duration only the text is kept.
        return JavaValue::Object(std::make_shared<ToastObject>(args[1].AsString()));
    }
    Log::Warning("desktop plug-in: no static method " + className + "." + method);
    return {};
}

// Wrappers and the activity are told apart by class name; maps and toasts by their C++ type,
// because their data is needed. `object` must not be null, as its class name is read at once.
JavaValue DesktopPlugin::Call(const JavaObjectRef& object, const std::string& method, const JavaArgs& args,
                              const std::string& signature) {
    const std::string& cls = object->ClassName();
    (void)signature;
    if (cls == kAdsWrapper) return AdvertCall(method, args);
    if (cls == kAnalysisWrapper && method == "CustomEvent") {
        CustomEvent(args);
        return {};
    }
    if (cls == kOtherSDKWrapper && method == "CustomMethod" && args.size() == 2) {
        Log::Info("desktop plug-in: " + args[0].AsString() + "." + args[1].AsString());
        return {};
    }
    if (auto* map = dynamic_cast<JavaHashMap*>(object.get()); map && method == "put" && args.size() == 2) {
        return map->Put(args[0], args[1]);
    }
    if (cls == "android.app.Activity") {
        if (method == "getApplicationContext") return JavaValue::Object(std::make_shared<JavaObject>("android.content.Context"));
        if (method == "runOnUiThread" && args.size() == 1) {
            // The desktop's UI thread is the main thread: the runnable runs in the next frame.
            auto runnable = std::dynamic_pointer_cast<JavaProxy>(args[0].AsObject());
            Loom::Initialize();
            // The queued function shares ownership of the runnable, which keeps it alive until it
            // has run. An argument that is not a proxy queues nothing.
            if (runnable) loom_->Queue([runnable](const std::any&) { runnable->Invoke("run", {}); });
            return {};
        }
    }
    if (auto* toast = dynamic_cast<ToastObject*>(object.get()); toast && method == "show") {
        Log::Info("toast: " + toast->text);
        toasts_.push_back(toast->text);
        ToastView::Show(toast->text);
        return {};
    }
    Log::Warning("desktop plug-in: no method " + cls + "." + method);
    return {};
}

JavaObjectRef DesktopPlugin::NewObject(const std::string& className, const JavaArgs& args) {
    if (className == pn::kHashMap) return std::make_shared<JavaHashMap>(args.empty() ? 0 : args[0].AsInt());
    // Other classes become an object with just the name, so creating one succeeds and a warning
    // comes only when an unsupported method is called on it.
    return std::make_shared<JavaObject>(className);
}

// Takes the configuration as JSON text, the scale factor and the listener. A second call starts
// the settings afresh but keeps the adverts already created.
JavaValue DesktopPlugin::InitAds(const JavaArgs& args) {
    if (args.size() != 3) return JavaValue::Null();
    // Null when the argument is not a proxy; Answer then still updates the adverts but tells no
    // one.
    listener_ = std::dynamic_pointer_cast<JavaProxy>(args[2].AsObject());
    scaleFactor_ = args[1].AsFloat(1) > 0 ? args[1].AsFloat(1) : 1;
    defaults_ = {};
    units_.clear();
    // Exceptions are turned off for the parse, so bad text gives a discarded value, tested next.
    auto j = nlohmann::json::parse(args[0].AsString(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("desktop plug-in: the advert configuration is not a JSON object; every advert fills after 0.5 s");
    } else {
        // Must come before the adverts, as each unit starts from a copy of the defaults: with
        // default fill 0.5 and latency 2, a unit of {"fill": 1} gets fill 1 and latency 2.
        if (auto it = j.find("default"); it != j.end()) ReadSettings(*it, defaults_);
        if (auto it = j.find("adverts"); it != j.end() && it->is_object()) {
            for (const auto& [id, unit] : it->items()) {
                UnitSettings s = defaults_;
                ReadSettings(unit, s);
                units_[id] = s;
            }
        }
    }
    return JavaValue::Object(std::make_shared<JavaObject>(kAdsWrapper));
}

// Handles the methods of the adverts wrapper; the first argument is always the advert's name.
// State changes happen here at once, while load and show results arrive later through Post, Serve
// and Answer.
JavaValue DesktopPlugin::AdvertCall(const std::string& method, const JavaArgs& args) {
    if (args.empty()) return {};
    const std::string name = args[0].AsString();
    if (method == "Create" || method == "CreateCustom") {
        // Creating a name that exists reuses its entry: kind and size are set again, but a loaded
        // advert stays ready.
        AdvertState& a = adverts_[name];
        a.kind = SettingsFor(name).kind;
        a.created = true;
        // Reference pixels to screen pixels: at scale 1.5 a banner of 568 x 88 becomes 852 x 132.
        // The size given to CreateCustom replaces this and is not scaled.
        Vec2 size = DefaultSize(a.kind) * scaleFactor_;
        a.width = static_cast<int>(size.x);
        a.height = static_cast<int>(size.y);
        if (method == "CreateCustom" && args.size() == 5) {
            a.x = args[1].AsInt();
            a.y = args[2].AsInt();
            a.width = args[3].AsInt();
            a.height = args[4].AsInt();
            a.placed = true;
        }
        return {};
    }
    auto it = adverts_.find(name);
    // For a name that was not created, questions get a plain false and other calls are ignored.
    if (it == adverts_.end()) {
        if (method == "AdsIsReady" || method == "IsPermission") return JavaValue::Boolean(false);
        return {};
    }
    AdvertState& a = it->second;
    UnitSettings s = SettingsFor(name);
    if (method == "LoadAds") {
        ++a.loads;
        // The request carries its own copy of the settings, so a later InitAds does not change a
        // load already asked for.
        Post({Request::Kind::Load, name, s, GameTime().time});
    } else if (method == "ShowAds") {
        // A show before onAdLoaded has arrived does nothing.
        if (!a.ready) return {};
        if (IsPlaceholder(a.kind)) {
            // A banner or rectangle stays ready, so it can be hidden and shown again without
            // another load. No listener call is made for it.
            a.visible = true;
            DrawPlaceholder(name, a);
        } else {
            // One load pays for one full-screen show. Cleared now and not when onAdOpened arrives,
            // so a second ShowAds in between finds nothing to show.
            a.ready = false;
            Post({Request::Kind::Show, name, s, GameTime().time});
        }
    } else if (method == "HideAds") {
        a.visible = false;
        if (IsPlaceholder(a.kind)) AdvertPlaceholder::Hide(name);
    } else if (method == "ForceUpdatePosition" && args.size() == 3) {
        a.x = args[1].AsInt();
        a.y = args[2].AsInt();
        a.placed = true;
        // A hidden advert only stores the position; its next ShowAds draws it there.
        if (a.visible) DrawPlaceholder(name, a);
    } else if (method == "Destory") {
        AdvertPlaceholder::Remove(name);
        // Dropped and not closed, so no reward or onAdClosed follows.
        if (AdvertScreen* screen = AdvertScreen::Find(name)) screen->Drop();
        // Last, because it ends `it` and `a`. Answers still queued for this name find no entry and
        // are dropped.
        adverts_.erase(it);
    } else if (method == "AdsIsReady") {
        return JavaValue::Boolean(a.ready);
    } else if (method == "IsPermission") {
        return JavaValue::Boolean(s.permission);
    }
    return {};
}

// Appends one JSON object per line to the analytics log. "parameters" stays null unless the second
// argument is a map, and an empty map gives an empty object.
void DesktopPlugin::CustomEvent(const JavaArgs& args) {
    if (args.empty()) return;
    nlohmann::json line = {{"event", args[0].AsString()}, {"parameters", nullptr}};
    if (args.size() > 1) {
        if (auto* map = dynamic_cast<JavaHashMap*>(args[1].AsObject().get())) {
            nlohmann::json params = nlohmann::json::object();
            for (const auto& [k, v] : map->Entries()) params[k.AsString()] = JsonOf(v);
            line["parameters"] = params;
        }
    }
    std::error_code ec;
    // The error code overload does not throw; a folder that cannot be made shows up as a failed
    // open below.
    std::filesystem::create_directories(dataDir_, ec);
    std::ofstream out(AnalyticsLogPath(), std::ios::app);
    if (!out) {
        Log::Warning("desktop plug-in: cannot write " + AnalyticsLogPath().string());
        return;
    }
    out << line.dump() << "\n";
}

JavaValue DesktopPlugin::ShowDialog(const std::string& method, const JavaArgs& args) {
    if (method == "RZDissmissDialog") {
        // A dismissed dialog goes without an answer to the game. The redraw brings up the one
        // beneath it, if there is one.
        if (!args.empty() && dialogs_.erase(args[0].AsInt()) != 0) DrawDialogs();
        return {};
    }
    // The number of arguments each method takes, which also picks out the known methods: 0 stands
    // for an unknown name.
    size_t wanted = method == "RZShowDialog" ? 2 : method == "RZShowDialogClose" ? 3 : method == "RZShowDialogOK" ? 4 : 0;
    if (wanted == 0 || args.size() != wanted) {
        Log::Warning("desktop plug-in: no dialog method " + method);
        return {};
    }
    // Ids only grow, so the newest dialog has the highest one; DrawDialogs depends on this.
    int id = nextDialog_++;
    DialogPanel::Content& d = dialogs_[id];
    d.id = id;
    d.title = args[0].AsString();
    d.message = args[1].AsString();
    // A dialog always has a way out: a missing label takes the usual word.
    auto label = [](const std::string& given, const char* usual) { return given.empty() ? std::string(usual) : given; };
    if (method == "RZShowDialog") {
        d.okLabel = "OK";
    } else if (method == "RZShowDialogClose") {
        d.cancelLabel = label(args[2].AsString(), "Close");
    } else {
        d.okLabel = label(args[2].AsString(), "OK");
        // May stay empty here, since the OK label already gives the dialog its way out.
        d.cancelLabel = args[3].AsString();
    }
    Log::Info("desktop plug-in: dialog " + std::to_string(id) + " " + d.title + ": " + d.message);
    DrawDialogs();
    if (options_.dialogAnswer != DesktopPluginOptions::DialogAnswer::None) {
        Loom::Initialize();
        bool submit = options_.dialogAnswer == DesktopPluginOptions::DialogAnswer::Submit;
        std::weak_ptr<DesktopPlugin*> weak = self_;
        // Queued and not answered here, so the caller gets the id back before the answer to it
        // arrives.
        loom_->Queue([weak, id, submit](const std::any&) {
            if (auto alive = weak.lock()) (*alive)->AnswerDialog(id, submit);
        });
    }
    return JavaValue::Int(id);
}

// Shows only the newest open dialog. With 1 and 2 open, 2 is on the panel, and answering it brings
// 1 back.
void DesktopPlugin::DrawDialogs() {
    if (dialogs_.empty()) {
        DialogPanel::Hide();
        return;
    }
    std::weak_ptr<DesktopPlugin*> weak = self_;
    DialogPanel::Show(dialogs_.rbegin()->second, [weak](int id, bool submit) {
        if (auto alive = weak.lock()) (*alive)->AnswerDialog(id, submit);
    });
}

// Takes the panel's presses and the automatic answers. Erasing the id first means a dialog is
// answered once: a second answer finds nothing and returns false.
bool DesktopPlugin::AnswerDialog(int id, bool submit) {
    if (dialogs_.erase(id) == 0) {
        Log::Info("desktop plug-in: an answer to dialog " + std::to_string(id) + ", which is not open: ignored");
        return false;
    }
    // Redrawn before the game is told, so that a dialog opened by the game's handler is not drawn
    // over by this older state.
    DrawDialogs();
    SendDialogAnswer(id, submit);
    return true;
}

void DesktopPlugin::SendDialogAnswer(int id, bool submit) {
    SceneObject* target = RunContext::Current().Find(pn::kDialogObject);
    // The receiver gets the id as text, not as a number.
    Value arg = std::to_string(id);
    if (!target || !target->SendMessage(submit ? "OnSubmit" : "OnCancel", std::span<const Value>(&arg, 1))) {
        Log::Warning(std::string("desktop plug-in: no ") + pn::kDialogObject + " to answer dialog " + std::to_string(id));
    }
}

// Runs when onAdOpened falls due, just before the listener hears of it. The settings are read
// again here for the length of the countdown.
void DesktopPlugin::OpenAdvertScreen(const std::string& name) {
    auto it = adverts_.find(name);
    if (it == adverts_.end() || IsPlaceholder(it->second.kind)) return;
    const bool rewarded = it->second.kind == "rewarded";
    std::weak_ptr<DesktopPlugin*> weak = self_;
    AdvertScreen::Open(rewarded ? AdvertScreen::kRewardedName : AdvertScreen::kInterstitialName, name,
                       SettingsFor(name).seconds, [weak, name](bool watched) {
                           if (auto alive = weak.lock()) (*alive)->CloseAdvert(name, watched);
                       });
}

// Ends a full-screen advert: the close press leads here, and the Close request then brings the
// reward calls and onAdClosed back through Answer.
void DesktopPlugin::CloseAdvert(const std::string& name, bool watched) {
    auto it = adverts_.find(name);
    if (it == adverts_.end()) {
        Log::Info("desktop plug-in: the close of advert " + name + ", which is gone: ignored");
        return;
    }
    // Drop clears the screen's callback, so a screen that is still up cannot report a second
    // close.
    if (AdvertScreen* screen = AdvertScreen::Find(name)) screen->Drop();
    Request r{Request::Kind::Close, name, SettingsFor(name), GameTime().time};
    // Serve reads this to choose between "complete" with the amount and "incomplete" with 0.
    r.watched = watched;
    Post(std::move(r));
}

void DesktopPlugin::DrawPlaceholder(const std::string& name, AdvertState& a) {
    int x = a.x, y = a.y;
    // Without a position from the game, a rectangle goes to the middle of the screen and a banner
    // to the bottom. The coordinates are the box's centre, so on a screen 1280 high a banner 88
    // high gets y = 1280 - 44 = 1236, with its lower edge on the screen's.
    if (!a.placed) {
        const Screen& screen = RunContext::Current().GetScreen();
        const int w = screen.width, h = screen.height;
        x = w / 2;
        y = a.kind == "rectangle" ? h / 2 : h - a.height / 2;
    }
    AdvertPlaceholder::Show(name, a.kind == "rectangle" ? "Advert: rectangle" : "Advert: banner", x, y, a.width, a.height);
}

}  // namespace escape
