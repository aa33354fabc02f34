// What the desktop plug-in draws on its overlay and how it is answered: the
// rewarded video's countdown and close ("complete" only after the
// countdown), the interstitial, advert boxes placed, moved and hidden where
// they were asked (rects and frame pixels), dialogs answered by their
// buttons, the toast, late answers, and the overlay across scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/advert_placeholder.h"
#include "engine/platform/advert_screen.h"
#include "engine/platform/plugin_overlay.h"
#include "engine/platform/toast_view.h"
#include "engine/render/render_types.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/platform/plugin_fixture.h"

namespace escape {
namespace {

namespace pn = plugin_names;
using testing::PluginWorld;

// Object names joined by slashes. The tests add Countdown, Picture or Close to reach the parts of
// the screen.
constexpr const char* kRewarded = "PluginOverlay/RewardedVideo";

// When the object or its text is missing, the result names the path, so a failed comparison says
// what was not found.
std::string TextAt(const RunContext& run, const std::string& path) {
    SceneObject* o = run.Find(path);
    auto* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<no text at " + path + ">";
}

// A game button under the whole screen: what reaches it got through the overlay.
std::vector<std::string>* GameBeneath(PluginWorld& w) {
    // The recorder keeps a pointer to this list, so it must outlive the function. It is shared by
    // all worlds on the thread and emptied on each call, so call this once per world, before any
    // taps.
    static thread_local std::vector<std::string> clicks;
    clicks.clear();
    // Needs a world made with its UI, since ui is empty otherwise.
    SceneObject* under = w.ui->AddImage("Game", {0, 0}, {1080, 1920});
    under->AddComponent<testing::ClickRecorder>()->log = &clicks;
    return &clicks;
}

struct CloseCase {
    const char* name;
    double watchedSeconds;  // after the screen opened
    std::vector<std::string> answers;
};

TEST(PluginOverlay, ARewardedVideoIsCompleteOnlyWhenClosedAfterItsCountdown) {
    // With 5 seconds to watch, 5.25 is one frame past the end and pays the configured amount of 3.
    // Closing earlier reports incomplete with 0 and sends no onAdCompleted. onAdClosed comes last
    // in every case.
    const CloseCase cases[] = {
        {"after the countdown", 5.25,
         {"onAdRewarded rewardedvideo complete 3", "onAdCompleted rewardedvideo", "onAdClosed rewardedvideo"}},
        {"at once", 0, {"onAdRewarded rewardedvideo incomplete 0", "onAdClosed rewardedvideo"}},
        {"a second early", 4, {"onAdRewarded rewardedvideo incomplete 0", "onAdClosed rewardedvideo"}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        PluginWorld w(R"({"default": {"latency": 0.25, "seconds": 5}, "adverts": {"rewardedvideo": {"amount": 3}}})", {},
                      true);
        auto* game = GameBeneath(w);
        w.Loaded("rewardedvideo");
        w.Ads("ShowAds", "rewardedvideo");
        EXPECT_FALSE(w.Shown(kRewarded));  // it opens when the plug-in says so
        w.Advance(0.25);
        ASSERT_TRUE(w.Shown(kRewarded));
        EXPECT_EQ(TextAt(w.run, std::string(kRewarded) + "/Countdown"), "5");
        // Drops the callbacks from loading and opening, so that the final comparison sees just
        // those caused by closing.
        w.listener->calls.clear();
        w.Advance(c.watchedSeconds);
        // After 16 frames of 0.25 s the countdown reads 5 - 4 = 1. The exact comparison works
        // because 4 is stored in the table as it stands.
        if (c.watchedSeconds == 4) {
            EXPECT_EQ(TextAt(w.run, std::string(kRewarded) + "/Countdown"), "1");
        }
        // A tap on the picture is the advert's, not the game's.
        w.Press(std::string(kRewarded) + "/Picture");
        // Each Press runs frames of its own, so the close comes somewhat later than
        // watchedSeconds. A case set closer to 5 than this table's 4 could end up complete.
        w.Press(std::string(kRewarded) + "/Close");
        EXPECT_FALSE(w.Shown(kRewarded));
        // The screen is gone as soon as the tap is over, but the listener is given this further
        // frame to receive its callbacks.
        w.Advance(0.25);
        EXPECT_EQ(w.listener->calls, c.answers);
        // Neither the tap on the picture nor the one on the close button may fall through to the
        // game.
        EXPECT_TRUE(game->empty());
        EXPECT_FALSE(w.plugin->Advert("rewardedvideo")->showing);
    }
}

TEST(PluginOverlay, AnInterstitialClosesWithoutAReward) {
    PluginWorld w(R"({"default": {"latency": 0}})", {}, true);
    // Loaded creates the advert, loads it and runs a full second, so even with no latency it is
    // ready when ShowAds is called.
    w.Loaded("interstitial");
    w.Ads("ShowAds", "interstitial");
    w.Advance(0.25);
    ASSERT_TRUE(w.Shown("PluginOverlay/Interstitial"));
    EXPECT_EQ(w.listener->calls.back(), "onAdOpened interstitial");
    w.listener->calls.clear();
    w.Press("PluginOverlay/Interstitial/Close");
    w.Advance(0.25);
    // Closing reports the close alone, with no onAdRewarded line, not even an incomplete one.
    EXPECT_EQ(w.listener->calls, (std::vector<std::string>{"onAdClosed interstitial"}));
    EXPECT_FALSE(w.Shown("PluginOverlay/Interstitial"));
}

// Screen rectangles from the bottom-left: x, y, width, height.
struct Box {
    float x, y, w, h;
};

Box ScreenBox(const RunContext& run, const std::string& path) {
    SceneObject* o = run.Find(path);
    // A missing object or canvas gives a box of negative size, which no real box has, so the
    // comparison fails with numbers instead of a crash.
    if (!o || !Canvas::Of(*o)) return {-1, -1, -1, -1};
    Rect r = Canvas::Of(*o)->ScreenRect(*o->GetRectTransform());
    return {r.x, r.y, r.width, r.height};
}

// Half a pixel of tolerance absorbs rounding in the layout.
void ExpectBox(const Box& got, const Box& want) {
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f);
    EXPECT_NEAR(got.w, want.w, 0.5f);
    EXPECT_NEAR(got.h, want.h, 0.5f);
}

TEST(PluginOverlay, AdvertBoxesStandWhereTheyWereAskedAndHide) {
    PluginWorld w(R"({"default": {"latency": 0}})", {}, true);
    auto* game = GameBeneath(w);
    w.Loaded("banner");
    w.Loaded("rect");
    w.Ads("ShowAds", "banner");
    w.Ads("ShowAds", "rect");
    w.run.Step();
    const std::string banner = "PluginOverlay/Advert banner", rect = "PluginOverlay/Advert rect";
    ASSERT_TRUE(w.Shown(banner));
    EXPECT_EQ(TextAt(w.run, banner + "/Label"), "Advert: banner");
    EXPECT_EQ(TextAt(w.run, rect + "/Label"), "Advert: rectangle");
    // Unplaced: the banner along the bottom, the rectangle in the middle (1080 x 1920 screen, scale 1).
    ExpectBox(ScreenBox(w.run, banner), {256, 0, 568, 88});
    // Centred across, the banner starts at (1080 - 568) / 2 = 256. The rectangle starts at (1080 -
    // 534) / 2 = 273 and (1920 - 444) / 2 = 738.
    ExpectBox(ScreenBox(w.run, rect), {273, 738, 534, 444});
    // Positions are centres in pixels from the top-left.
    w.Ads("ForceUpdatePosition", "rect", {300, 400});
    w.run.Step();
    // The centre becomes a bottom-left corner: 300 - 534 / 2 = 33 across, and 1920 - 400 - 444 / 2
    // = 1298 up, because the request counts from the top and the box from the bottom.
    ExpectBox(ScreenBox(w.run, rect), {33, 1298, 534, 444});
    // A tap on a box is the advert's; beside it, the game's.
    w.Press(banner);
    EXPECT_TRUE(game->empty());
    // This point lies between the banner, which ends at 88, and the rectangle, which begins at
    // 1298, so the game gets the tap.
    w.ui->Tap({540, 1000});
    EXPECT_EQ(game->size(), 1u);
    w.Ads("HideAds", "rect");
    w.run.Step();
    EXPECT_FALSE(w.Shown(rect));
    EXPECT_TRUE(w.Shown(banner));
    // Moved while hidden, it comes back at the new place.
    w.Ads("ForceUpdatePosition", "rect", {540, 960});
    EXPECT_FALSE(w.Shown(rect));
    w.Ads("ShowAds", "rect");
    // The box is right without a frame in between, so ShowAds places it at once: 540 - 267 = 273
    // and 1920 - 960 - 222 = 738. A box that had missed the move would still be at 33, 1298.
    ExpectBox(ScreenBox(w.run, rect), {273, 738, 534, 444});
    w.Ads("Destory", "banner");
    w.run.Step();
    // Find and not Shown, because a destroyed advert's box must be gone, not merely hidden. The
    // frame before lets the removal take effect.
    EXPECT_EQ(w.run.Find(banner), nullptr);
}

TEST(PluginOverlay, ABoxIsDrawnAtItsPlaceAndGoesWhenHidden) {
    RegisterUiTypes();
    RegisterRenderTypes();
    PluginWorld w(R"({"default": {"latency": 0}})");
    // Half the width and height of the other tests' screen. Positions and sizes still count in
    // screen pixels, so 270, 480 is the middle.
    w.run.GetScreen().SetSize(540, 960);
    BackendOptions options;
    options.headless = true;
    options.draw = true;
    auto backend = CreateBackend(options);
    ASSERT_TRUE(backend->Open(w.run));
    // Steps before presenting, so a picture shows the effect of the calls made just before it.
    auto frame = [&] {
        w.run.Step();
        backend->Present(w.run);
        auto image = backend->CaptureFrame(w.run);
        // An ASSERT cannot be used in a function that returns a value, so a failed capture is
        // noted here and an empty image is returned.
        EXPECT_TRUE(image.has_value());
        return image ? *image : PixelImage{};
    };
    // Inside a 200 x 100 box centred at (cx, cy) from the top-left, near its corner (clear of the label).
    auto inside = [](const PixelImage& img, int cx, int cy) { return img.At(cx - 96, cy - 46); };
    // Strong red and green with little blue is the box's yellowish fill. Thresholds are used so
    // that small colour differences do not matter.
    auto isBox = [](Rgba c) { return c.r > 150 && c.g > 150 && c.b < 130; };
    w.Ads("CreateCustom", "rect", {270, 480, 200, 100});
    w.Ads("LoadAds", "rect");
    w.Advance(0.5);
    PixelImage before = frame();
    // The advert is loaded by now, but loading alone must draw nothing.
    EXPECT_FALSE(isBox(inside(before, 270, 480)));
    w.Ads("ShowAds", "rect");
    PixelImage shown = frame();
    EXPECT_TRUE(isBox(inside(shown, 270, 480)));
    // The box spans 170 to 370 across, so x = 380 is 10 pixels past its right edge and shows that
    // it is no wider than asked.
    EXPECT_FALSE(isBox(shown.At(270 + 110, 480)));
    w.Ads("ForceUpdatePosition", "rect", {120, 800});
    PixelImage moved = frame();
    EXPECT_TRUE(isBox(inside(moved, 120, 800)));
    // The old place must be clear again, which would fail if a second box were made or the earlier
    // picture stayed behind.
    EXPECT_FALSE(isBox(inside(moved, 270, 480)));
    w.Ads("HideAds", "rect");
    EXPECT_FALSE(isBox(inside(frame(), 120, 800)));
}

struct DialogCase {
    const char* method;
    std::vector<std::string> labels;  // the call's labels after title and message
    std::string okLabel;              // "" : no OK button
    std::string cancelLabel;          // "" : no Cancel button
    // The button object's name under the dialog, OK or Cancel, whatever its label says.
    const char* press;
    const char* answer;
};

TEST(PluginOverlay, ADialogIsAnsweredByItsButtonsThroughTheMessagePath) {
    testing::RegisterReceiver();
    // RZShowDialog has an OK button alone and RZShowDialogClose a Cancel button alone, whose empty
    // label becomes Close. RZShowDialogOK takes both labels, so it is run twice, once for each
    // button.
    const DialogCase cases[] = {
        {"RZShowDialog", {}, "OK", "", "OK", "OnSubmit"},
        {"RZShowDialogClose", {"Later"}, "", "Later", "Cancel", "OnCancel"},
        {"RZShowDialogClose", {""}, "", "Close", "Cancel", "OnCancel"},
        {"RZShowDialogOK", {"Rate", "No thanks"}, "Rate", "No thanks", "OK", "OnSubmit"},
        {"RZShowDialogOK", {"Rate", "No thanks"}, "Rate", "No thanks", "Cancel", "OnCancel"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.press);
        PluginWorld w("{}", {}, true);
        auto* game = GameBeneath(w);
        auto* receiver = w.run.CreateObject(pn::kDialogObject)->AddComponent<testing::DialogReceiver>();
        JavaArgs args{JavaValue::String("Title"), JavaValue::String("The message")};
        for (const auto& l : c.labels) args.push_back(JavaValue::String(l));
        // The id returned here is what the receiver must get back, as text, when the button is
        // pressed.
        int id = JavaClass(pn::kDialogManager).CallStatic(c.method, args).AsInt();
        w.run.Step();
        ASSERT_TRUE(w.Shown("PluginOverlay/Dialog"));
        EXPECT_EQ(TextAt(w.run, "PluginOverlay/Dialog/Title"), "Title");
        EXPECT_EQ(TextAt(w.run, "PluginOverlay/Dialog/Message"), "The message");
        EXPECT_EQ(w.Shown("PluginOverlay/Dialog/OK"), !c.okLabel.empty());
        EXPECT_EQ(w.Shown("PluginOverlay/Dialog/Cancel"), !c.cancelLabel.empty());
        if (!c.okLabel.empty()) {
            EXPECT_EQ(TextAt(w.run, "PluginOverlay/Dialog/OK/Label"), c.okLabel);
        }
        if (!c.cancelLabel.empty()) {
            EXPECT_EQ(TextAt(w.run, "PluginOverlay/Dialog/Cancel/Label"), c.cancelLabel);
        }
        w.Press("PluginOverlay/Dialog/Message");  // the dimmed screen takes taps
        EXPECT_TRUE(receiver->answers.empty());
        w.Press(std::string("PluginOverlay/Dialog/") + c.press);
        // A button's answer arrives within the frames of the tap itself, so no further step is
        // needed.
        EXPECT_EQ(receiver->answers, (std::vector<std::string>{std::string(c.answer) + " " + std::to_string(id)}));
        EXPECT_FALSE(w.Shown("PluginOverlay/Dialog"));
        EXPECT_TRUE(w.plugin->OpenDialogs().empty());
        EXPECT_TRUE(game->empty());
    }
}

TEST(PluginOverlay, TheNewestDialogIsOnTopAndLateAnswersAreLoggedAndIgnored) {
    testing::RegisterReceiver();
    PluginWorld w("{}", {}, true);
    auto* receiver = w.run.CreateObject(pn::kDialogObject)->AddComponent<testing::DialogReceiver>();
    JavaClass dialogs(pn::kDialogManager);
    int first = dialogs.CallStatic("RZShowDialog", {JavaValue::String("First"), JavaValue::String("m")}).AsInt();
    int second = dialogs.CallStatic("RZShowDialog", {JavaValue::String("Second"), JavaValue::String("m")}).AsInt();
    w.run.Step();
    // Both dialogs are open, but the one path finds a single title, that of the dialog opened
    // last.
    EXPECT_EQ(TextAt(w.run, "PluginOverlay/Dialog/Title"), "Second");
    w.Press("PluginOverlay/Dialog/OK");
    // Answering the top dialog brings the one beneath back before the tap's frames are over.
    EXPECT_EQ(TextAt(w.run, "PluginOverlay/Dialog/Title"), "First");
    dialogs.CallStatic("RZDissmissDialog", {JavaValue::Int(first)});
    w.run.Step();
    EXPECT_FALSE(w.Shown("PluginOverlay/Dialog"));
    LogCapture log;
    // The first dialog was dismissed and the second has been answered, so both ids are closed, and
    // both tries return false without reaching the receiver.
    EXPECT_FALSE(w.plugin->AnswerDialog(first, true));
    EXPECT_FALSE(w.plugin->AnswerDialog(second, false));
    EXPECT_TRUE(log.Contains("an answer to dialog " + std::to_string(first) + ", which is not open: ignored"));
    EXPECT_EQ(receiver->answers, (std::vector<std::string>{"OnSubmit " + std::to_string(second)}));
}

TEST(PluginOverlay, TheAutomaticAnswerStillAnswersTheDrawnDialog) {
    testing::RegisterReceiver();
    DesktopPluginOptions o;
    o.dialogAnswer = DesktopPluginOptions::DialogAnswer::Cancel;
    PluginWorld w("{}", o, true);
    auto* receiver = w.run.CreateObject(pn::kDialogObject)->AddComponent<testing::DialogReceiver>();
    int id = JavaClass(pn::kDialogManager).CallStatic("RZShowDialog", {JavaValue::String("t"), JavaValue::String("m")}).AsInt();
    // The dialog is drawn inside the show call, before any frame. The automatic answer follows in
    // the next one and takes the drawing away.
    EXPECT_TRUE(w.Shown("PluginOverlay/Dialog"));
    w.run.Step();
    EXPECT_EQ(receiver->answers, (std::vector<std::string>{"OnCancel " + std::to_string(id)}));
    EXPECT_FALSE(w.Shown("PluginOverlay/Dialog"));
}

TEST(PluginOverlay, AToastShowsForTwoSecondsAndFades) {
    PluginWorld w("{}");
    JavaClass toast(pn::kToast);
    // The context may be null here, as the toast is drawn on the overlay and not by an Android
    // activity.
    JavaObjectHandle t(
        toast.CallStatic("makeText", {JavaValue::Null(), JavaValue::String("Saved"), toast.GetStatic("LENGTH_LONG")})
            .AsObject());
    t.Call("show");
    ASSERT_TRUE(w.Shown("PluginOverlay/Toast"));
    EXPECT_EQ(TextAt(w.run, "PluginOverlay/Toast/Text"), "Saved");
    w.Advance(2);
    // Still fully opaque at 2 s.
    EXPECT_FLOAT_EQ(ToastView::Find()->Alpha(), 1);
    w.Advance(0.25);
    float fading = ToastView::Find()->Alpha();
    EXPECT_GT(fading, 0);
    // Partly faded at 2.25 s and gone at 2.5 s, so the fade takes no more than half a second.
    EXPECT_LT(fading, 1);
    w.Advance(0.25);
    EXPECT_FALSE(w.Shown("PluginOverlay/Toast"));
}

TEST(PluginOverlay, AnswersForAnAdvertThatIsGoneAreLoggedAndDropped) {
    PluginWorld w(R"({"default": {"latency": 1}})", {}, true);
    w.Ads("Create", "banner");
    w.Ads("LoadAds", "banner");
    // Destroyed while its load is still waiting out the latency of 1 s, so the answer comes for an
    // id that no longer exists.
    w.Ads("Destory", "banner");
    LogCapture log;
    // Five frames, one more than the latency needs, so the answer has certainly come up and been
    // dropped.
    w.Advance(1.25);
    EXPECT_TRUE(w.listener->calls.empty());
    EXPECT_TRUE(log.Contains("onAdLoaded for advert banner, which is gone: dropped"));
    // A full-screen advert destroyed while it shows goes with its screen.
    w.Loaded("rewardedvideo");
    w.Ads("ShowAds", "rewardedvideo");
    w.Advance(1);
    ASSERT_TRUE(w.Shown(kRewarded));
    w.listener->calls.clear();
    w.Ads("Destory", "rewardedvideo");
    w.Advance(0.25);
    EXPECT_FALSE(w.Shown(kRewarded));
    // Destroying a showing advert is not a close by the player: neither onAdClosed nor a reward is
    // sent.
    EXPECT_TRUE(w.listener->calls.empty());
}

TEST(PluginOverlay, TheOverlayOutlivesSceneLoadsAndComesBackWhenDestroyed) {
    PluginWorld w(R"({"default": {"latency": 0}})", {}, true);
    w.Loaded("banner");
    w.Ads("ShowAds", "banner");
    ASSERT_TRUE(w.run.Scenes().LoadScene("Sample"));
    w.run.Step();
    w.run.Step();
    EXPECT_EQ(w.run.Scenes().Active().name, "Sample");
    EXPECT_TRUE(w.Shown("PluginOverlay/Advert banner"));
    w.run.Objects().Destroy(w.run.Find("PluginOverlay"));
    // Destruction takes effect with the frame, so Find can be expected to give null only after
    // this step.
    w.run.Step();
    EXPECT_EQ(PluginOverlay::Find(), nullptr);
    w.Ads("ShowAds", "banner");
    // The advert's state is held by the plug-in and not by the overlay's objects, so ShowAds
    // builds the overlay again and draws the banner without another load.
    EXPECT_TRUE(w.Shown("PluginOverlay/Advert banner"));
}

}  // namespace
}  // namespace escape
