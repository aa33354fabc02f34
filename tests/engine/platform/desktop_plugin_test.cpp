// The desktop plug-in: adverts answer through Loom after their latency on the
// run's clock with the configured fill; analytics become JSON lines; dialogs
// answer the named scene object; the channel name, the exit and the toast.
// What it draws is plugin_overlay_test's.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/desktop_plugin.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/loom.h"
#include "engine/platform/plugin_names.h"
#include "tests/engine/platform/plugin_fixture.h"

namespace escape {
namespace {

namespace pn = plugin_names;

using Fixture = testing::PluginWorld;

// A fill of 0.5 succeeds on one load in two in a fixed pattern, not by chance: the first load
// fails and the second is filled, so the test can name each answer. A latency of 1 is four of the
// fixture's 0.25 s frames.
TEST(DesktopPlugin, LoadsAnswerAfterTheLatencyWithTheFillSpreadEvenly) {
    // The same answers at the same times whether a worker thread or the caller's thread serves them.
    for (bool workerThread : {true, false}) {
        SCOPED_TRACE(workerThread ? "worker thread" : "caller's thread");
        DesktopPluginOptions o;
        o.workerThread = workerThread;
        Fixture f(R"({"default": {"fill": 0.5, "latency": 1}})", o);
        ASSERT_FALSE(f.wrapper.IsNull());
        f.wrapper.Call("Create", {JavaValue::String("banner")});
        f.wrapper.Call("LoadAds", {JavaValue::String("banner")});
        // Advance waits for the plug-in to be idle before it steps, so a worker's answer is
        // already queued when the frames run. 0.75 / 0.25 gives three frames, one short of the
        // latency.
        f.Advance(0.75);
        EXPECT_TRUE(f.listener->calls.empty());
        f.Advance(0.25);
        EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"onAdFailedToLoad banner no fill"}));
        // A failed load leaves the advert in place but not ready, and the same id can be loaded
        // again without another Create.
        EXPECT_FALSE(f.wrapper.Call("AdsIsReady", {JavaValue::String("banner")}).AsBoolean());
        f.wrapper.Call("LoadAds", {JavaValue::String("banner")});
        f.Advance(1);
        EXPECT_EQ(f.listener->calls.back(), "onAdLoaded banner");
        EXPECT_TRUE(f.wrapper.Call("AdsIsReady", {JavaValue::String("banner")}).AsBoolean());
    }
}

TEST(DesktopPlugin, BannerPlaceholderShowsHidesAndMoves) {
    Fixture f(R"({"default": {"latency": 0}})");
    // After the id come x, y, width and height. The position 1, 2 is replaced by
    // ForceUpdatePosition below, while the size has to survive the move.
    f.wrapper.Call("CreateCustom", {JavaValue::String("rect"), JavaValue::Int(1), JavaValue::Int(2), JavaValue::Int(300),
                                    JavaValue::Int(250)});
    f.wrapper.Call("LoadAds", {JavaValue::String("rect")});
    f.Advance(0.25);
    f.wrapper.Call("ShowAds", {JavaValue::String("rect")});
    f.wrapper.Call("ForceUpdatePosition", {JavaValue::String("rect"), JavaValue::Int(40), JavaValue::Int(50)});
    const auto* a = f.plugin->Advert("rect");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->visible);
    EXPECT_EQ(a->kind, "rectangle");
    EXPECT_EQ(a->width, 300);
    EXPECT_EQ(a->x, 40);
    EXPECT_EQ(a->y, 50);
    f.wrapper.Call("HideAds", {JavaValue::String("rect")});
    EXPECT_FALSE(f.plugin->Advert("rect")->visible);
    // The bridge looks methods up by their text, so this spelling is part of the interface and
    // must match the plug-in's.
    f.wrapper.Call("Destory", {JavaValue::String("rect")});
    EXPECT_EQ(f.plugin->Advert("rect"), nullptr);
    // AsBoolean also gives false for a value that is not a boolean, so this holds whether the
    // destroyed advert answers false or nothing at all.
    EXPECT_FALSE(f.wrapper.Call("AdsIsReady", {JavaValue::String("rect")}).AsBoolean());
}

TEST(DesktopPlugin, PermissionAndKindComeFromTheConfiguration) {
    // There is no default section here, so the kind and the permission come from the advert's own
    // entry, matched by its id.
    Fixture f(R"({"adverts": {"video2": {"kind": "rewarded", "permission": false}}})");
    f.wrapper.Call("Create", {JavaValue::String("video2")});
    EXPECT_FALSE(f.wrapper.Call("IsPermission", {JavaValue::String("video2")}).AsBoolean());
    EXPECT_EQ(f.plugin->Advert("video2")->kind, "rewarded");
}

TEST(DesktopPlugin, AMalformedConfigurationFallsBackToFullFill) {
    // The capture has to exist before the fixture, because the fixture's constructor passes the
    // configuration to InitAds and the complaint is logged there.
    LogCapture log;
    Fixture f("not json");
    EXPECT_TRUE(log.Contains("not a JSON object"));
    f.wrapper.Call("Create", {JavaValue::String("interstitial")});
    f.wrapper.Call("LoadAds", {JavaValue::String("interstitial")});
    // Two frames are enough, so the latency used after the fallback is at most 0.5 s.
    f.Advance(0.5);
    EXPECT_EQ(f.listener->calls, (std::vector<std::string>{"onAdLoaded interstitial"}));
}

TEST(DesktopPlugin, ChannelNameAndExit) {
    int exits = 0;
    DesktopPluginOptions o;
    o.channel = "taptap";
    // The handler holds a reference to exits, which is declared before the fixture and so outlives
    // the plug-in that keeps the handler.
    o.exitGame = [&] { ++exits; };
    Fixture f("{}", o);
    JavaClass sdk(pn::kRZPluginSDK);
    EXPECT_EQ(sdk.CallStatic("GetChannelName").AsString(), "taptap");
    sdk.CallStatic("ExiteGame");
    EXPECT_EQ(exits, 1);
}

TEST(DesktopPlugin, ExitWithoutAHandlerAsksTheRunToQuit) {
    Fixture f("{}");
    JavaClass(pn::kRZPluginSDK).CallStatic("ExiteGame");
    // The request can be read at once, with no frame run after the call.
    EXPECT_TRUE(f.run.QuitRequested());
}

TEST(DesktopPlugin, AnalyticsEventsAreJsonLinesInTheDataFolder) {
    Fixture f("{}");
    JavaObjectHandle analysis(
        JavaClass(pn::kRZPluginSDK).CallStatic("InitAnalysis", {JavaValue::String("cfg")}).AsObject());
    // Calls on a null handle do nothing and log nothing, so without this check a failed
    // InitAnalysis would show up later as a missing line in the file.
    ASSERT_FALSE(analysis.IsNull());
    // Null parameters are written as a JSON null, not as an empty object.
    analysis.Call("CustomEvent", {JavaValue::String("start"), JavaValue::Null()});
    JavaObjectHandle map = JavaObjectHandle::New(pn::kHashMap, {JavaValue::Int(2)});
    // Numbers go in as doubles, which is why the expected line has 3.0 and not 3.
    map.CallBySignature("put", pn::kPutSignature, {JavaValue::String("level"), JavaValue::Double(3)});
    map.CallBySignature("put", pn::kPutSignature, {JavaValue::String("name"), JavaValue::String("a")});
    analysis.Call("CustomEvent", {JavaValue::String("win"), JavaValue::Object(map.Get())});
    // The plug-in is still alive while the file is read, so each event must have reached the disk
    // by the time CustomEvent returns.
    std::ifstream in(f.plugin->AnalyticsLogPath());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"event":"start","parameters":null})",
                                               R"({"event":"win","parameters":{"level":3.0,"name":"a"}})"}));
    EXPECT_EQ(f.plugin->AnalyticsLogPath().parent_path(), f.run.App().persistentDataPath);
}

using testing::DialogReceiver;
using testing::RegisterReceiver;

TEST(DesktopPlugin, DialogsGetDistinctIdsAndAnswerTheNamedObjectNextFrame) {
    // Registers the two answer methods by name. A once flag inside lets several tests and repeated
    // runs call it in one process.
    RegisterReceiver();
    struct Row {
        DesktopPluginOptions::DialogAnswer answer;
        std::string expected;
    };
    for (const Row& row : {Row{DesktopPluginOptions::DialogAnswer::Submit, "OnSubmit"},
                           Row{DesktopPluginOptions::DialogAnswer::Cancel, "OnCancel"}}) {
        DesktopPluginOptions o;
        o.dialogAnswer = row.answer;
        Fixture f("{}", o);
        // Answers are addressed by object name, so the receiver must sit on an object called
        // exactly this, in the fixture's own run.
        auto* receiver = f.run.CreateObject(pn::kDialogObject)->AddComponent<DialogReceiver>();
        JavaClass dialogs(pn::kDialogManager);
        int a = dialogs.CallStatic("RZShowDialog", {JavaValue::String("t"), JavaValue::String("m")}).AsInt();
        int b = dialogs
                    .CallStatic("RZShowDialogOK", {JavaValue::String("t"), JavaValue::String("m"),
                                                   JavaValue::String("OK"), JavaValue::String("Close")})
                    .AsInt();
        EXPECT_NE(a, b);
        // The automatic answer is never sent from inside the show call: the caller has both ids in
        // hand before the first answer can arrive.
        EXPECT_TRUE(receiver->answers.empty());
        f.run.Step();
        // One frame delivers both answers in the order the dialogs were opened, each with its id
        // as text.
        EXPECT_EQ(receiver->answers, (std::vector<std::string>{row.expected + " " + std::to_string(a),
                                                               row.expected + " " + std::to_string(b)}));
        EXPECT_TRUE(f.plugin->OpenDialogs().empty());
    }
}

TEST(DesktopPlugin, UnansweredDialogsWaitAndADismissalClosesThem) {
    RegisterReceiver();
    DesktopPluginOptions o;
    // None switches the automatic answer off, so the dialog stays open until it is answered or
    // dismissed.
    o.dialogAnswer = DesktopPluginOptions::DialogAnswer::None;
    Fixture f("{}", o);
    auto* receiver = f.run.CreateObject(pn::kDialogObject)->AddComponent<DialogReceiver>();
    JavaClass dialogs(pn::kDialogManager);
    int a = dialogs.CallStatic("RZShowDialogClose", {JavaValue::String("t"), JavaValue::String("m"), JavaValue::String("x")})
                .AsInt();
    f.run.Step();
    EXPECT_TRUE(receiver->answers.empty());
    dialogs.CallStatic("RZDissmissDialog", {JavaValue::Int(a)});
    // A false return means that the id is not open. The dismissal closed the dialog without
    // telling the receiver, and this late answer does not reach it either.
    EXPECT_FALSE(f.plugin->AnswerDialog(a, true));
    EXPECT_TRUE(receiver->answers.empty());
}

// Lets a C++ function be passed where Java expects an object with a run method.
class Runnable : public JavaProxy {
public:
    explicit Runnable(std::function<void()> fn) : JavaProxy(pn::kRunnable), fn_(std::move(fn)) {}
    bool Invoke(std::string_view method, const JavaArgs&) override {
        // False tells the bridge that the method is not handled here; the function runs for run
        // alone.
        if (method != "run") return false;
        fn_();
        return true;
    }

private:
    std::function<void()> fn_;
};

TEST(DesktopPlugin, ToastRunsOnTheUiThreadInTheNextFrame) {
    Fixture f("{}");
    JavaObjectHandle activity(JavaClass(pn::kActivityClass).GetStatic(pn::kCurrentActivityField).AsObject());
    ASSERT_FALSE(activity.IsNull());
    JavaClass toast(pn::kToast);
    JavaValue context = activity.Call("getApplicationContext");
    // The function captures toast and context by reference and runs during Step, so both must stay
    // in scope until then.
    auto runnable = std::make_shared<Runnable>([&] {
        JavaObjectHandle t(toast.CallStatic("makeText", {context, JavaValue::String("hi"), toast.GetStatic("LENGTH_LONG")})
                               .AsObject());
        t.Call("show");
    });
    activity.Call("runOnUiThread", {JavaValue::Object(runnable)});
    // The call comes from the main thread already, yet the function is queued for the next frame
    // and not run on the spot.
    EXPECT_TRUE(f.plugin->Toasts().empty());
    f.run.Step();
    EXPECT_EQ(f.plugin->Toasts(), (std::vector<std::string>{"hi"}));
}

}  // namespace
}  // namespace escape
