/*
 * Draws the labelled boxes that stand in for banner and rectangle adverts. Show finds or builds
 * the box on the plug-in overlay, then places it, labels it and turns it on; Hide only turns it
 * off, so a later Show uses the same object again. Boxes are told apart by object name, the prefix
 * plus the advert's id.
 */
#include "engine/platform/advert_placeholder.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/platform/overlay_widgets.h"
#include "engine/platform/plugin_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace escape {

SceneObject* AdvertPlaceholder::Find(const std::string& adsId) {
    PluginOverlay* overlay = PluginOverlay::Find();
    return overlay ? overlay->Child(kPrefix + adsId) : nullptr;
}

void AdvertPlaceholder::Show(const std::string& adsId, const std::string& label, int x, int y, int width, int height) {
    PluginOverlay& overlay = PluginOverlay::Get();
    SceneObject* box = overlay.Child(kPrefix + adsId);
    if (!box) {
        box = overlay::AddRect(overlay.Owner(), kPrefix + adsId, {0, 1}, {}, {});
        overlay::AddPanel(box, Color(0.85f, 0.82f, 0.35f, 0.92f));
        overlay::AddLabel(overlay::AddFill(box, "Label"), label, 40, Color(0.15f, 0.12f, 0.05f, 1));
        overlay.Attach(box, PluginOverlay::Layer::Placeholder);
    }
    // Screen pixels from the top-left to canvas units from the canvas's top-left corner.
    const float k = overlay.ScaleFactor() > 0 ? overlay.ScaleFactor() : 1;
    RectTransform* rt = box->GetRectTransform();
    // The box is anchored at the top-left, where canvas y grows upwards, hence the minus: at scale
    // 2, pixel (400, 100) becomes (200, -50).
    rt->anchoredPosition = {static_cast<float>(x) / k, -static_cast<float>(y) / k};
    rt->sizeDelta = {static_cast<float>(width) / k, static_cast<float>(height) / k};
    if (SceneObject* l = box->FindChild("Label")) {
        if (auto* text = l->GetComponent<Text>()) {
            text->SetText(label);
            // Text takes 40% of the box's height, held to 8..48: a height of 88 gives 35, one of
            // 444 gives 48.
            text->fontSize = std::max(8, static_cast<int>(std::min(rt->sizeDelta.y * 0.4f, 48.0f)));
        }
    }
    box->SetActive(true);
    if (auto* canvas = overlay.GetComponent<Canvas>()) canvas->Refresh();
}

void AdvertPlaceholder::Hide(const std::string& adsId) {
    if (SceneObject* box = Find(adsId)) box->SetActive(false);
}

void AdvertPlaceholder::Remove(const std::string& adsId) { RemoveOverlayPiece(Find(adsId)); }

}  // namespace escape
