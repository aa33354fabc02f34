#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/run.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"

namespace escape {

UiSystem::UiSystem() {
    RunContext& run = RunContext::Current();
    run.Frames().AddPhaseHook(FramePhase::Input, [this] { UpdateLayout(); });
    run.Frames().AddPhaseHook(FramePhase::LateUpdate, [this] { UpdateLayout(); });
}

UiSystem& UiSystem::Current() { return RunContext::Current().Service<UiSystem>(); }

void UiSystem::AddCanvas(Canvas* canvas) { canvases_.Add(canvas); }

void UiSystem::RemoveCanvas(Canvas* canvas) { canvases_.Remove(canvas); }

void UiSystem::AddLayoutGroup(LayoutGroup* group) { groups_.Add(group); }

void UiSystem::RemoveLayoutGroup(LayoutGroup* group) { groups_.Remove(group); }

void UiSystem::AddSizeFitter(ContentSizeFitter* fitter) { fitters_.Add(fitter); }

void UiSystem::RemoveSizeFitter(ContentSizeFitter* fitter) { fitters_.Remove(fitter); }

void UiSystem::RequestLayoutRebuild(ICanvasElement* element) {
    Component* owner = &element->ElementComponent();
    for (auto& p : pending_) {
        if (p.owner.Get() == owner) return;
    }
    pending_.push_back({Ref<Component>(owner), element});
}

namespace {
size_t Depth(const Transform* t) {
    size_t d = 0;
    for (; t; t = t->Parent()) ++d;
    return d;
}
}  // namespace

void UiSystem::UpdateLayout() {
    if (updating_) return;  // a rebuild callback asked for layout again
    updating_ = true;
    canvases_.Prune();
    groups_.Prune();
    fitters_.Prune();

    // The lists of this pass are kept between frames, so a steady frame allocates nothing.
    std::vector<Ref<Canvas>>& snapshot = canvasSnapshot_;
    snapshot.assign(canvases_.begin(), canvases_.end());
    for (auto& c : snapshot) {
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->Refresh();
    }
    // Sizes come from the content, so the deepest fitters go first: a fitted
    // child has its size before its parent's group measures it.
    std::vector<std::pair<size_t, ContentSizeFitter*>>& fitters = fitterOrder_;
    fitters.clear();
    for (auto& f : fitters_) {
        if (f->IsActiveAndEnabled()) fitters.emplace_back(Depth(f->GetTransform()), f.Get());
    }
    for (size_t i = 1; i < fitters.size(); ++i) {
        for (size_t j = i; j > 0 && fitters[j].first > fitters[j - 1].first; --j) std::swap(fitters[j], fitters[j - 1]);
    }
    bool arranged = false;
    for (auto& [depth, f] : fitters) arranged |= f->Fit();
    // Parents first, so a group's own size is final before its children are
    // placed: a stable insertion sort by depth (there are a few groups).
    std::vector<std::pair<size_t, LayoutGroup*>>& groups = groupOrder_;
    groups.clear();
    for (auto& g : groups_) {
        if (g->IsActiveAndEnabled()) groups.emplace_back(Depth(g->GetTransform()), g.Get());
    }
    for (size_t i = 1; i < groups.size(); ++i) {
        for (size_t j = i; j > 0 && groups[j].first < groups[j - 1].first; --j) std::swap(groups[j], groups[j - 1]);
    }
    for (auto& [depth, g] : groups) arranged |= g->ArrangeIfChanged();
    if (arranged) {
        for (auto& c : snapshot) {
            if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->Refresh();
        }
    }

    std::vector<Pending>& pending = pendingNow_;
    pending.swap(pending_);
    pending_.clear();
    for (CanvasUpdate phase : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout}) {
        for (auto& p : pending) {
            if (Component* c = p.owner.Get(); c && c->IsActiveAndEnabled()) p.element->Rebuild(phase);
        }
    }
    pending.clear();
    updating_ = false;
}

}  // namespace escape
