#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/run.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace escape {

UiSystem::UiSystem() {
    RunContext& run = RunContext::Current();
    run.AddPhaseHook(FramePhase::Input, [this] { UpdateLayout(); });
    run.AddPhaseHook(FramePhase::LateUpdate, [this] { UpdateLayout(); });
}

UiSystem& UiSystem::Current() { return RunContext::Current().Service<UiSystem>(); }

void UiSystem::AddCanvas(Canvas* canvas) {
    for (auto& c : canvases_) {
        if (c.Get() == canvas) return;
    }
    canvases_.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

void UiSystem::AddLayoutGroup(LayoutGroup* group) {
    for (auto& g : groups_) {
        if (g.Get() == group) return;
    }
    groups_.emplace_back(group);
}

void UiSystem::RemoveLayoutGroup(LayoutGroup* group) {
    std::erase_if(groups_, [group](const Ref<LayoutGroup>& g) { return !g || g.Get() == group; });
}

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
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::erase_if(groups_, [](const Ref<LayoutGroup>& g) { return !g; });

    auto snapshot = canvases_;
    for (auto& c : snapshot) {
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->Refresh();
    }
    // Parents first, so a group's own size is final before its children are placed.
    std::vector<LayoutGroup*> groups;
    for (auto& g : groups_) {
        if (g->IsActiveAndEnabled()) groups.push_back(g.Get());
    }
    std::stable_sort(groups.begin(), groups.end(), [](LayoutGroup* a, LayoutGroup* b) {
        return Depth(a->GetTransform()) < Depth(b->GetTransform());
    });
    bool arranged = false;
    for (LayoutGroup* g : groups) arranged |= g->ArrangeIfChanged();
    if (arranged) {
        for (auto& c : snapshot) {
            if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->Refresh();
        }
    }

    auto pending = std::move(pending_);
    pending_.clear();
    for (CanvasUpdate phase : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout}) {
        for (auto& p : pending) {
            if (Component* c = p.owner.Get(); c && c->IsActiveAndEnabled()) p.element->Rebuild(phase);
        }
    }
    updating_ = false;
}

}  // namespace escape
