/*
 * Runs a full-screen advert on the plug-in overlay. Open builds the objects and keeps the
 * callback, OnUpdate adds real time to elapsed_, and Refresh redraws the countdown and the bars
 * from it. The screen ends in one of two ways: Close reports whether the countdown had run out,
 * Drop reports nothing.
 */
#include "engine/platform/advert_screen.h"

#include <cmath>

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/overlay_widgets.h"
#include "engine/platform/plugin_overlay.h"

namespace escape {

namespace {
constexpr Color kBarColors[3] = {Color(0.95f, 0.55f, 0.2f, 1), Color(0.3f, 0.75f, 0.45f, 1), Color(0.35f, 0.55f, 0.95f, 1)};
}

AdvertScreen* AdvertScreen::Find(const std::string& adsId) {
    PluginOverlay* overlay = PluginOverlay::Find();
    if (!overlay) return nullptr;
    // The objects are named by kind, not by advert, so the id must be compared as well.
    for (const char* name : {kRewardedName, kInterstitialName}) {
        SceneObject* o = overlay->Child(name);
        auto* screen = o ? o->GetComponent<AdvertScreen>() : nullptr;
        if (screen && screen->adsId_ == adsId) return screen;
    }
    return nullptr;
}

AdvertScreen* AdvertScreen::Open(const std::string& objectName, const std::string& adsId, float seconds, Closed closed) {
    PluginOverlay& overlay = PluginOverlay::Get();
    if (SceneObject* old = overlay.Child(objectName)) RemoveOverlayPiece(old);
    SceneObject* root = overlay::AddFill(overlay.Owner(), objectName);
    overlay::AddPanel(root, Color(0.05f, 0.06f, 0.1f, 1));
    auto* screen = root->AddComponent<AdvertScreen>();
    screen->adsId_ = adsId;
    screen->seconds_ = seconds;
    screen->closed_ = std::move(closed);

    // The "advert": three bars that rise and fall in turn on a card.
    SceneObject* picture = overlay::AddRect(root, "Picture", {0.5f, 0.55f}, {}, {760, 760});
    overlay::AddPanel(picture, Color(0.97f, 0.95f, 0.9f, 1), false);
    for (int i = 0; i < 3; ++i) {
        SceneObject* bar = overlay::AddRect(picture, "Bar" + std::to_string(i + 1), {0.25f + 0.25f * static_cast<float>(i), 0.2f},
                                            {}, {150, 300});
        // With the pivot at the bottom, the height changes made in Refresh move only the bar's
        // top.
        bar->GetRectTransform()->pivot = {0.5f, 0};
        overlay::AddPanel(bar, kBarColors[i], false);
        screen->bars_[i] = Ref<RectTransform>(bar->GetRectTransform());
    }
    overlay::AddLabel(overlay::AddRect(picture, "Title", {0.5f, 0.88f}, {}, {700, 120}), "Advert", 90,
                      Color(0.15f, 0.15f, 0.2f, 1));
    screen->countdown_ =
        Ref<Text>(overlay::AddLabel(overlay::AddRect(root, "Countdown", {0.5f, 0.2f}, {}, {900, 160}), "", 110));
    AdvertScreen* self = screen;
    // The button holds a weak reference, so a press after the screen is gone does nothing.
    Ref<AdvertScreen> weak(self);
    overlay::AddButton(root, "Close", "X", {1, 1}, {-110, -110}, {140, 140}, [weak] {
        if (AdvertScreen* s = weak.Get()) s->Close();
    });
    overlay.Attach(root, PluginOverlay::Layer::FullScreen);
    // Fills in the countdown, which was created empty, before the first update.
    screen->Refresh();
    return screen;
}

float AdvertScreen::Remaining() const { return std::max(0.0f, seconds_ - elapsed_); }

void AdvertScreen::Close() {
    // A second press, while the object still waits to be destroyed, must not report again.
    if (IsDestroyRequested()) return;
    // The callback and the result are taken out before the object is removed, and the call comes
    // last, when this screen has nothing left to do. The callback may then look the screen up and
    // drop it.
    Closed closed = std::move(closed_);
    closed_ = nullptr;
    bool watched = Watched();
    RemoveOverlayPiece(Owner());
    if (closed) closed(watched);
}

void AdvertScreen::Drop() {
    closed_ = nullptr;
    RemoveOverlayPiece(Owner());
}

void AdvertScreen::OnUpdate() {
    // Real time: a paused game does not stop the advert.
    elapsed_ += GameTime().unscaledDeltaTime;
    Refresh();
}

void AdvertScreen::Refresh() {
    if (Text* t = countdown_.Get()) {
        float left = Remaining();
        // Rounded up, so 4.2 seconds left reads 5, and 1 stays until the time has run out.
        if (left > 0) t->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        else t->SetText(Owner()->Name() == kRewardedName ? "Reward earned" : "");
    }
    for (int i = 0; i < 3; ++i) {
        RectTransform* bar = bars_[i].Get();
        if (!bar) continue;
        float phase = elapsed_ * 3.0f + static_cast<float>(i) * 2.1f;
        // Heights swing between 160 and 380. The bars are 2.1 radians apart, about a third of a
        // cycle, so they peak in turn.
        bar->sizeDelta.y = 160 + 220 * (0.5f + 0.5f * std::sin(phase));
    }
}

}  // namespace escape
