// Native dialogs: each show makes its one plug-in call and keeps the dialog
// under the id it got; answers and dismissals run the handler once; unknown
// ids only log; the rating texts by system language; the toast's calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/types/all_types.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/desktop_plugin.h"
#include "engine/platform/loom.h"
#include "engine/platform/recording_java_bridge.h"
#include "game/ads/android_tool.h"
#include "game/ads/rz_dialog_manager.h"

namespace escape {
namespace {

// The Java class that the dialog calls go to. Answers are registered under this name and the
// expected call texts spell it out, so they must agree.
constexpr const char* kDialogs = "com.torvane.rznative.dialog.RZDialogManager";

// A run whose plug-in is a recorder. It hands out dialog ids but never answers a dialog by itself,
// so the tests play the user by calling OnSubmit and OnCancel.
struct DialogWorld {
    explicit DialogWorld(std::string language = "en") : run(Options(std::move(language))) {
        RegisterAllTypes();
        bridge = std::make_shared<RecordingJavaBridge>();
        JavaBridge::Install(bridge);
        // The three kinds of dialog draw from one counter, so ids run 10, 11, 12 in the order
        // shown, whatever the kind. The tests rely on the first dialog having id 10.
        bridge->SetAnswer(kDialogs, "RZShowDialog", [this](const JavaCall&) { return JavaValue::Int(next++); });
        bridge->SetAnswer(kDialogs, "RZShowDialogClose", [this](const JavaCall&) { return JavaValue::Int(next++); });
        bridge->SetAnswer(kDialogs, "RZShowDialogOK", [this](const JavaCall&) { return JavaValue::Int(next++); });
    }
    static RunOptions Options(std::string language) {
        RunOptions o;
        o.language = std::move(language);
        return o;
    }
    // Handlers write to one shared list, as in "a true" or "b false", so a single comparison shows
    // which handler ran, with what answer, in what order and how often.
    RZNativeDialog::Handler Record(const std::string& name) {
        return [this, name](bool b) { answers.push_back(name + (b ? " true" : " false")); };
    }
    // Declared first, so the run already exists when the constructor body installs the bridge.
    RunContext run;
    std::shared_ptr<RecordingJavaBridge> bridge;
    int next = 10;
    std::vector<std::string> answers;
};

// The first call of SP creates the manager and its object, and later calls return the same one.
// The object can be found by name although it is hidden.
TEST(RZDialogManager, SPMakesOneHiddenPersistentManager) {
    DialogWorld w;
    RZDialogManager& m = RZDialogManager::SP();
    EXPECT_EQ(&RZDialogManager::SP(), &m);
    SceneObject* go = w.run.Find("RZDialogManager");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->Hidden());
    EXPECT_EQ(go->GetComponent<RZDialogManager>(), &m);
    EXPECT_TRUE(m.Delegates().empty());
}

TEST(RZDialogManager, EachShowMakesItsCallAndKeepsTheDialogUnderItsId) {
    DialogWorld w;
    RZDialogManager& m = RZDialogManager::SP();
    auto a = m.ShowDialog("T", "M", w.Record("a"));
    auto b = m.ShowDialogClose("T", "M", "Close", w.Record("b"));
    auto c = m.ShowDialogOK("T", "M", "Yes", "No", w.Record("c"));
    // The argument counts tell the kinds apart: title and message, then one more label for the
    // close button, then two for OK and cancel.
    EXPECT_EQ(w.bridge->Described(), (std::vector<std::string>{
                                         "static com.torvane.rznative.dialog.RZDialogManager.RZShowDialog(String, String)",
                                         "static com.torvane.rznative.dialog.RZDialogManager.RZShowDialogClose(String, "
                                         "String, String)",
                                         "static com.torvane.rznative.dialog.RZDialogManager.RZShowDialogOK(String, "
                                         "String, String, String)",
                                     }));
    auto ok = w.bridge->CallsOf("RZShowDialogOK")[0].args;
    // Both labels are strings, so the call's signature would look the same if they were swapped.
    // Their positions have to be checked by value.
    EXPECT_EQ(ok[2].AsString(), "Yes");
    EXPECT_EQ(ok[3].AsString(), "No");
    EXPECT_EQ((std::vector<int>{a->ID, b->ID, c->ID}), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(a->Close, "");
    EXPECT_EQ(b->Close, "Close");
    EXPECT_EQ(c->Ok, "");  // the OK label goes to the plug-in only
    EXPECT_EQ(c->Title, "T");
    // Showing a dialog does not finish it. All three stay registered until they are answered,
    // dismissed or forgotten.
    EXPECT_EQ(m.Delegates().size(), 3u);
}

TEST(RZDialogManager, AnswersRunTheHandlerOnceAndUnknownIdsOnlyLog) {
    DialogWorld w;
    RZDialogManager& m = RZDialogManager::SP();
    auto a = m.ShowDialog("T", "M", w.Record("a"));
    auto b = m.ShowDialog("T", "M", w.Record("b"));
    LogCapture log;
    // The id arrives as text, here "10", and has to be turned back into a number to find the
    // dialog.
    m.OnSubmit(std::to_string(a->ID));
    EXPECT_EQ(w.answers, (std::vector<std::string>{"a true"}));
    EXPECT_TRUE(log.Lines().empty());
    // The first answer removed the dialog, so repeating it is handled as an unknown id and the
    // handler stays silent.
    m.OnSubmit(std::to_string(a->ID));
    EXPECT_EQ(w.answers.size(), 1u);
    EXPECT_TRUE(log.Contains("undefined id:10"));
    m.OnCancel(std::to_string(b->ID));
    EXPECT_EQ(w.answers, (std::vector<std::string>{"a true", "b false"}));
    // The id must be a whole number with nothing around it, and the log repeats the text as it
    // came. A lenient parse would read "11x" and " 11" as 11 and could log that number instead,
    // which these checks would catch.
    for (const std::string bad : {"99", "", "x", "11x", " 11", "-1"}) {
        // Without this, a line from the previous id would satisfy the check for the empty text,
        // whose message is a prefix of the others.
        log.Clear();
        m.OnCancel(bad);
        EXPECT_TRUE(log.Contains("undefined id:" + bad)) << bad;
    }
    EXPECT_EQ(w.answers.size(), 2u);
}

TEST(RZDialogManager, DismissalsAndDestroy) {
    DialogWorld w;
    RZDialogManager& m = RZDialogManager::SP();
    auto a = m.ShowDialog("T", "M", w.Record("a"));
    // Drops the recorded show call, so that the comparison below sees the dismissal alone.
    w.bridge->Clear();
    // Dismissing from the game's side both tells the plug-in to close the dialog and runs the
    // handler with false, as a cancel would.
    m.DissmissDialog(a->ID);
    EXPECT_EQ(w.bridge->Described(),
              (std::vector<std::string>{"static com.torvane.rznative.dialog.RZDialogManager.RZDissmissDialog(int)"}));
    EXPECT_EQ(w.answers, (std::vector<std::string>{"a false"}));
    LogCapture log;
    m.DissmissDialog(a->ID);
    EXPECT_TRUE(log.Contains("undefined id:10"));
    EXPECT_EQ(w.answers.size(), 1u);
    // Destroy() through the dialog.
    auto b = m.ShowDialog("T", "M", w.Record("b"));
    // Goes the same way as a dismissal through the manager: the handler hears false.
    b->Destroy();
    EXPECT_EQ(w.answers, (std::vector<std::string>{"a false", "b false"}));
    // A dialog without an id does nothing.
    w.bridge->Clear();
    // Built directly and not shown by the manager, so it never got an id. Destroy then neither
    // calls the plug-in nor uses up the handler, which is why onClose can still run it below.
    RZNativeDialog loose("T", "M", "", "", w.Record("loose"));
    loose.Destroy();
    EXPECT_TRUE(w.bridge->Calls().empty());
    EXPECT_EQ(w.answers.size(), 2u);
    // A handler runs at most once, and may be absent.
    loose.onClose(true);
    // The second call must add nothing: the list grows from two entries to three, not four.
    loose.onClose(true);
    EXPECT_EQ(w.answers.back(), "loose true");
    EXPECT_EQ(w.answers.size(), 3u);
    RZNativeDialog none("T", "M", "", "", nullptr);
    none.onClose(true);
    // Destroy forgets the open ones without calling them.
    m.ShowDialog("T", "M", w.Record("c"));
    // Unlike Destroy on a single dialog, this reports nothing to the handlers: "c" never appears
    // in the answers.
    m.Destroy();
    EXPECT_TRUE(m.Delegates().empty());
    EXPECT_EQ(w.answers.size(), 3u);
}

TEST(RZDialogManager, TheRatingTextsByLanguage) {
    struct Row {
        std::string language;
        bool chinese;
    };
    // Only simplified Chinese gets the Chinese texts. Testing for a "zh" prefix would be wrong,
    // since "zh-TW" and "zh-Hant" get the English ones.
    for (const Row& r : {Row{"zh-CN", true}, Row{"zh", true}, Row{"zh-TW", false}, Row{"zh-Hant", false},
                         Row{"en", false}, Row{"ja", false}}) {
        // Every language gets a run of its own, because the texts are fields of that run's
        // manager.
        DialogWorld w(r.language);
        RZDialogManager& m = RZDialogManager::SP();
        if (r.chinese) {
            EXPECT_EQ(m.DisLable, "您喜欢这个游戏吗？请给这款游戏评分吧！") << r.language;
            EXPECT_EQ(m.OKLable, "立刻评价");
            EXPECT_EQ(m.CancelLable, "残忍拒绝");
        } else {
            // The question and exclamation marks are the full-width ones, also in the English
            // text. Typing ASCII marks here would break the match.
            EXPECT_EQ(m.DisLable, "Do you like this game？Please rate this game！") << r.language;
            EXPECT_EQ(m.OKLable, "OK");
            EXPECT_EQ(m.CancelLable, "Cancel");
        }
    }
}

// Uses the real desktop plug-in in place of the recorder, set to answer every dialog with cancel,
// so the answer travels the whole way back to the handler.
TEST(RZDialogManager, TheDesktopPlugInsAnswerReachesTheHandlerAsAMessage) {
    RegisterAllTypes();
    RunContext run;
    Loom::Initialize();
    DesktopPluginOptions o;
    o.dialogAnswer = DesktopPluginOptions::DialogAnswer::Cancel;
    JavaBridge::Install(std::make_shared<DesktopPlugin>(o));
    std::vector<bool> got;
    RZDialogManager::SP().ShowDialogOK("T", "M", "OK", "Close", [&](bool b) { got.push_back(b); });
    // The handler may not run inside ShowDialogOK. The answer waits for the next frame, which the
    // Step below provides.
    EXPECT_TRUE(got.empty());
    run.Step();
    EXPECT_EQ(got, (std::vector<bool>{false}));
    EXPECT_TRUE(RZDialogManager::SP().Delegates().empty());
}

TEST(AndroidTool, ShowToastHandsARunnableToTheUiThread) {
    DialogWorld w;
    auto activity = std::make_shared<JavaObject>("android.app.Activity");
    auto context = std::make_shared<JavaObject>("android.content.Context");
    // The recorder needs an object for each step of the chain: the activity comes from the
    // player's static field, the context from the activity, and the toast from makeText. The toast
    // calls are made on what the earlier ones returned.
    w.bridge->SetResult("com.rz.escape.player.EscapePlayer", "currentActivity", JavaValue::Object(activity));
    w.bridge->SetResult("android.app.Activity", "getApplicationContext", JavaValue::Object(context));
    w.bridge->SetResult("android.widget.Toast", "LENGTH_LONG", JavaValue::Int(1));
    w.bridge->SetResult("android.widget.Toast", "makeText",
                        JavaValue::Object(std::make_shared<JavaObject>("android.widget.Toast")));
    AndroidTool::ShowToast("hello");
    // No call to the Toast class yet. Everything that touches it waits inside the Runnable,
    // because Android expects toasts to be shown from a thread with a looper, such as the UI
    // thread.
    EXPECT_EQ(w.bridge->Described(), (std::vector<std::string>{
                                         "field com.rz.escape.player.EscapePlayer.currentActivity",
                                         "call android.app.Activity.getApplicationContext()",
                                         "call android.app.Activity.runOnUiThread(java.lang.Runnable)",
                                     }));
    auto runnable = std::dynamic_pointer_cast<JavaProxy>(w.bridge->CallsOf("runOnUiThread")[0].args[0].AsObject());
    ASSERT_NE(runnable, nullptr);
    w.bridge->Clear();
    // The recorder does not run the Runnable, so the test does it in place of the UI thread.
    EXPECT_TRUE(runnable->Invoke("run", {}));
    EXPECT_EQ(w.bridge->Described(), (std::vector<std::string>{
                                         "field android.widget.Toast.LENGTH_LONG",
                                         "static android.widget.Toast.makeText(android.content.Context, String, int)",
                                         "call android.widget.Toast.show()",
                                     }));
    EXPECT_EQ(w.bridge->CallsOf("makeText")[0].args[1].AsString(), "hello");
    // The duration is the value read from LENGTH_LONG, which the recorder answered with 1.
    EXPECT_EQ(w.bridge->CallsOf("makeText")[0].args[2].AsInt(), 1);
}

TEST(AndroidTool, OnTheDesktopPlugInTheToastShowsNextFrame) {
    RunContext run;
    Loom::Initialize();
    auto plugin = std::make_shared<DesktopPlugin>();
    JavaBridge::Install(plugin);
    AndroidTool::ShowToast("saved");
    // Showing a toast takes effect in the next frame, so the list is still empty before Step.
    EXPECT_TRUE(plugin->Toasts().empty());
    run.Step();
    EXPECT_EQ(plugin->Toasts(), (std::vector<std::string>{"saved"}));
}

}  // namespace
}  // namespace escape
