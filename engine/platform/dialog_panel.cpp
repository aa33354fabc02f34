/*
 * Builds the dialog drawn over the game and carries the player's choice back. The first Show makes
 * the object tree and its buttons; later calls reuse them, replacing only the content and the
 * callback. A tapped button goes through Press, which hides the panel and hands the shown id and
 * the choice to that callback, while Hide drops the callback so that no answer is sent.
 */
#include "engine/platform/dialog_panel.h"

#include "engine/core/scene_object.h"
#include "engine/platform/overlay_widgets.h"
#include "engine/platform/plugin_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace escape {

namespace {

// A missing child, or one without a Text, is skipped silently.
void SetLabel(SceneObject* root, const char* path, const std::string& text) {
    SceneObject* o = root->FindChild(path);
    if (auto* t = o ? o->GetComponent<Text>() : nullptr) t->SetText(text);
}

// An empty label hides the button, so a reused panel loses a button that the previous dialog had.
void ShowButton(SceneObject* root, const char* name, const std::string& label, float x) {
    SceneObject* b = root->FindChild(name);
    if (!b) return;
    b->SetActive(!label.empty());
    b->GetRectTransform()->anchoredPosition.x = x;
    SetLabel(b, "Label", label);
}

SceneObject* Build(PluginOverlay& overlay) {
    SceneObject* root = overlay::AddFill(overlay.Owner(), DialogPanel::kName);
    overlay::AddPanel(root, Color(0, 0, 0, 0.55f));
    overlay::AddPanel(overlay::AddRect(root, "Box", {0.5f, 0.5f}, {}, {900, 640}), Color(0.98f, 0.98f, 0.98f, 1));
    const Color ink(0.1f, 0.1f, 0.12f, 1);
    overlay::AddLabel(overlay::AddRect(root, "Title", {0.5f, 0.5f}, {0, 220}, {820, 110}), "", 56, ink)->fontStyle =
        FontStyle::Bold;
    Text* msg = overlay::AddLabel(overlay::AddRect(root, "Message", {0.5f, 0.5f}, {0, 30}, {820, 260}), "", 42, ink);
    msg->horizontalOverflow = HorizontalWrapMode::Wrap;
    return root;
}

}  // namespace

DialogPanel* DialogPanel::Find() {
    PluginOverlay* overlay = PluginOverlay::Find();
    SceneObject* o = overlay ? overlay->Child(kName) : nullptr;
    return o ? o->GetComponent<DialogPanel>() : nullptr;
}

DialogPanel& DialogPanel::Show(const Content& content, Answered answered) {
    DialogPanel* panel = Find();
    if (!panel) {
        PluginOverlay& overlay = PluginOverlay::Get();
        SceneObject* root = Build(overlay);
        panel = root->AddComponent<DialogPanel>();
        // The button callbacks look the panel up through this reference at each tap and do nothing
        // when it no longer resolves.
        Ref<DialogPanel> weak(panel);
        overlay::AddButton(root, "OK", "OK", {0.5f, 0.5f}, {0, -200}, {360, 130}, [weak] {
            if (DialogPanel* p = weak.Get()) p->Press(true);
        });
        overlay::AddButton(root, "Cancel", "Cancel", {0.5f, 0.5f}, {0, -200}, {360, 130}, [weak] {
            if (DialogPanel* p = weak.Get()) p->Press(false);
        });
        overlay.Attach(root, PluginOverlay::Layer::Dialog);
    }
    // Content and callback change together: a dialog still unanswered here is replaced without its
    // callback being called.
    panel->content_ = content;
    panel->answered_ = std::move(answered);
    SceneObject* root = panel->Owner();
    SetLabel(root, "Title", content.title);
    SetLabel(root, "Message", content.message);
    // Two buttons stand 420 apart, which leaves a gap of 60 between widths of 360; a single one is
    // centred.
    const bool both = !content.okLabel.empty() && !content.cancelLabel.empty();
    ShowButton(root, "OK", content.okLabel, both ? 210.0f : 0.0f);
    ShowButton(root, "Cancel", content.cancelLabel, both ? -210.0f : 0.0f);
    root->SetActive(true);
    if (auto* canvas = PluginOverlay::Get().GetComponent<Canvas>()) canvas->Refresh();
    return *panel;
}

void DialogPanel::Hide() {
    if (DialogPanel* p = Find()) {
        p->answered_ = nullptr;
        p->Owner()->SetActive(false);
    }
}

void DialogPanel::Press(bool submit) {
    // The answer may show the next dialog in this panel, so it is taken first.
    Answered answered = std::move(answered_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    answered_ = nullptr;
    const int id = content_.id;
    // Hidden before the callback runs, since hiding afterwards would also close a dialog that the
    // callback had just shown.
    Owner()->SetActive(false);
    if (answered) answered(id, submit);
}

}  // namespace escape
