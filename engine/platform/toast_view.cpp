/*
 * Shows a single reusable line of text and fades it by age. Show finds the view or builds it on
 * the overlay, then resets its age and activates it. OnUpdate ages it until its alpha reaches zero
 * and then deactivates the object, which stays in place for the next Show.
 */
#include "engine/platform/toast_view.h"

#include <algorithm>

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/overlay_widgets.h"
#include "engine/platform/plugin_overlay.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace escape {

namespace {
constexpr float kBackAlpha = 0.8f;
}

ToastView* ToastView::Find() {
    PluginOverlay* overlay = PluginOverlay::Find();
    SceneObject* o = overlay ? overlay->Child(kName) : nullptr;
    return o ? o->GetComponent<ToastView>() : nullptr;
}

ToastView& ToastView::Show(const std::string& text) {
    ToastView* view = Find();
    if (!view) {
        PluginOverlay& overlay = PluginOverlay::Get();
        SceneObject* root = overlay::AddRect(overlay.Owner(), kName, {0.5f, 0.2f}, {}, {900, 120});
        Image* back = overlay::AddPanel(root, Color(0.15f, 0.15f, 0.15f, kBackAlpha), false);
        Text* label = overlay::AddLabel(overlay::AddFill(root, "Text"), "", 44);
        view = root->AddComponent<ToastView>();
        view->back_ = Ref<Image>(back);
        view->text_ = Ref<Text>(label);
        overlay.Attach(root, PluginOverlay::Layer::Toast);
    }
    view->age_ = 0;
    if (Text* t = view->text_.Get()) t->SetText(text);
    view->Owner()->SetActive(true);
    // Applied at once, so a reused toast does not keep its faded colours until the next update.
    view->Apply();
    return *view;
}

float ToastView::Alpha() const {
    if (age_ <= kShowSeconds) return 1;
    // At age 2.25 this gives 1 - 0.25 / 0.5 = 0.5; from 2.5 on the result is held at 0.
    return std::max(0.0f, 1 - (age_ - kShowSeconds) / kFadeSeconds);
}

void ToastView::OnUpdate() {
    // Unscaled time lets the toast run out even while the game clock is slowed or stopped.
    age_ += GameTime().unscaledDeltaTime;
    Apply();
    if (Alpha() <= 0) Owner()->SetActive(false);
}

void ToastView::Apply() {
    const float a = Alpha();
    if (Image* b = back_.Get()) {
        // The backing keeps its own translucency through the fade: at a = 0.5 it gets 0.4 while
        // the text gets 0.5.
        b->color.a = kBackAlpha * a;
        b->SetVerticesDirty();
    }
    if (Text* t = text_.Get()) {
        t->color.a = a;
        t->SetVerticesDirty();
    }
}

}  // namespace escape
