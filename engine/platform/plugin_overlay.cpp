/*
 * Keeps one overlay canvas per run and orders the pieces placed on it. Get returns the overlay
 * Find knows of, or builds a new root and stores a reference to it in per-run state. Attach tags a
 * piece with its layer, parents it and restacks the children, so stacking is expressed purely
 * through sibling order.
 */
#include "engine/platform/plugin_overlay.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace escape {

namespace {

struct OverlayState {
    Ref<PluginOverlay> overlay;
};

// A piece's layer, kept on the piece itself so restacking needs no table.
class OverlayLayer : public Component {
public:
    PluginOverlay::Layer layer = PluginOverlay::Layer::Placeholder;
};

int Rank(SceneObject* o) {
    auto* l = o->GetComponent<OverlayLayer>();
    // A child that never went through Attach has no tag and ranks with the placeholders.
    return l ? static_cast<int>(l->layer) : 0;
}

}  // namespace

PluginOverlay* PluginOverlay::Find() {
    RunContext* run = RunContext::CurrentOrNull();
    if (!run) return nullptr;
    PluginOverlay* o = run->Service<OverlayState>().overlay.Get();
    // An overlay already marked for destruction counts as absent, so Get builds a new one instead
    // of handing out a dying one.
    return o && !o->IsDestroyRequested() ? o : nullptr;
}

PluginOverlay& PluginOverlay::Get() {
    if (PluginOverlay* existing = Find()) return *existing;
    RunContext& run = RunContext::Current();
    SceneObject* root = run.CreateObject(kName, true);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = INT_MAX;
    // Sized for the reference portrait screen, shrunk to fit smaller ones.
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
    root->AddComponent<OverlayRaycaster>();
    auto* overlay = root->AddComponent<PluginOverlay>();
    run.Objects().DontDestroyOnLoad(root);
    canvas->Refresh();
    run.Service<OverlayState>().overlay = Ref<PluginOverlay>(overlay);
    return *overlay;
}

void PluginOverlay::Attach(SceneObject* piece, Layer layer) {
    auto* tag = piece->GetComponent<OverlayLayer>();
    // Reusing the tag lets a piece be attached again with another layer, which moves it instead of
    // giving it two tags.
    if (!tag) tag = piece->AddComponent<OverlayLayer>();
    tag->layer = layer;
    // Parenting must come before Restack, which sorts only the overlay's present children.
    piece->SetParent(Owner(), false);
    Restack();
    if (auto* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

void PluginOverlay::Restack() {
    std::vector<SceneObject*> children;
    // Copied into a separate list first, because setting sibling indices reorders the children
    // being walked.
    for (Transform* t : GetTransform()->Children()) children.push_back(t->Owner());
    // The stable sort keeps the existing order within a layer: ranks 3, 0, 1, 0 become 0, 0, 1, 3,
    // with the two placeholders in their former order. Indices are then given from the bottom up,
    // so children already placed are not shifted.
    std::stable_sort(children.begin(), children.end(), [](SceneObject* a, SceneObject* b) { return Rank(a) < Rank(b); });
    for (size_t i = 0; i < children.size(); ++i) children[i]->GetTransform()->SetSiblingIndex(i);
}

SceneObject* PluginOverlay::Child(const std::string& name) const {
    for (Transform* t : GetTransform()->Children()) {
        SceneObject* o = t->Owner();
        if (o->Name() == name && !o->IsDestroyRequested()) return o;
    }
    return nullptr;
}

float PluginOverlay::ScaleFactor() const {
    auto* canvas = GetComponent<Canvas>();
    return canvas ? canvas->ScaleFactor() : 1;
}

void RemoveOverlayPiece(SceneObject* piece) {
    // Null is accepted, so the result of Child can be passed on unchecked.
    if (!piece) return;
    piece->SetActive(false);
    RunContext::Current().Objects().Destroy(piece);
}

}  // namespace escape
