#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/run.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace escape {

void LayoutGroup::OnEnable() {
    UiSystem::Current().AddLayoutGroup(this);
    dirty_ = true;
}

void LayoutGroup::OnDisable() {
    if (RunContext* run = RunContext::CurrentOrNull()) {
        if (auto* ui = run->FindService<UiSystem>()) ui->RemoveLayoutGroup(this);
    }
}

std::vector<RectTransform*> LayoutGroup::ActiveChildren() const {
    std::vector<RectTransform*> out;
    RectTransform* rt = GetRectTransform();
    if (!rt) return out;
    for (Transform* t : rt->Children()) {
        SceneObject* o = t->Owner();
        if (t->IsRect() && o->ActiveSelf() && !o->IsDestroyRequested()) out.push_back(static_cast<RectTransform*>(t));
    }
    return out;
}

namespace {
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
float PreferredOf(const RectTransform& child, bool width) {
    float best = 0;
    for (Graphic* g : child.Owner()->GetComponents<Graphic>()) {
        best = std::max(best, width ? g->PreferredWidth() : g->PreferredHeight());
    }
    return best;
}
}  // namespace

std::vector<uint64_t> LayoutGroup::Signature() const {
    std::vector<uint64_t> sig;
    if (RectTransform* rt = GetRectTransform()) {
        Vec2 s = rt->Size();
        sig.push_back(Bits(s.x) << 32 | Bits(s.y));
    }
    for (RectTransform* c : ActiveChildren()) {
        sig.push_back(c->Owner()->InstanceId());
        Vec2 s = c->sizeDelta;
        sig.push_back(Bits(s.x) << 32 | Bits(s.y));
        // A text or sprite that changes its content changes its preferred size.
        sig.push_back(Bits(PreferredOf(*c, true)) << 32 | Bits(PreferredOf(*c, false)));
    }
    return sig;
}

void LayoutGroup::Arrange() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    ArrangeChildren(ActiveChildren());
    rt->ApplyLayout();
    last_ = Signature();
    dirty_ = false;
}

bool LayoutGroup::ArrangeIfChanged() {
    if (!dirty_ && Signature() == last_) return false;
    Arrange();
    return true;
}

void LayoutGroup::SetChild(RectTransform& child, float x, float y, float w, float h) const {
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    child.anchoredPosition = {x + w * child.pivot.x, -(y + h * (1 - child.pivot.y))};
}

float LayoutGroup::AlignmentOffset(int axis, float available, float used) const {
    int a = static_cast<int>(childAlignment);
    float fraction = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
    return (available - used) * fraction;
}


// Widths are the children's preferred widths (childControlWidth) or their
// own. With force-expand, the spare width is shared out equally: a controlled
// child grows, an uncontrolled one gets a wider slot and sits in it by the
// alignment. Without it, the row as a whole is aligned.
void HorizontalLayoutGroup::ArrangeChildren(const std::vector<RectTransform*>& input) {
    std::vector<RectTransform*> children = input;
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Vec2 size = GetRectTransform()->Size();
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    std::vector<float> widths, heights;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        float w = childControlWidth ? PreferredOf(*c, true) : c->Size().x;
        float h = childControlHeight ? (childForceExpandHeight ? innerH : PreferredOf(*c, false)) : c->Size().y;
        widths.push_back(w);
        heights.push_back(h);
        used += w;
    }
    float extra = std::max(0.0f, innerW - used);
    float share = childForceExpandWidth ? extra / static_cast<float>(children.size()) : 0;
    float x = padding.left + (childForceExpandWidth ? 0 : AlignmentOffset(0, innerW, used));
    for (size_t i = 0; i < children.size(); ++i) {
        float slot = widths[i] + share;
        float w = childControlWidth ? slot : widths[i];
        float inSlot = childControlWidth ? 0 : AlignmentOffset(0, slot, w);
        float y = padding.top + AlignmentOffset(1, innerH, heights[i]);
        SetChild(*children[i], x + inSlot, y, w, heights[i]);
        x += slot + spacing;
    }
}

void GridLayoutGroup::ArrangeChildren(const std::vector<RectTransform*>& children) {
    RectTransform* rt = GetRectTransform();
    Vec2 size = rt->Size();
    size_t n = children.size();
    if (n == 0) return;
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    int cols = 1, rows = 1;
    auto fit = [](float avail, float cell, float gap) {
        return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
    };
    int count = static_cast<int>(n);
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rows = (count + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (count + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        cols = std::min(count, fit(innerW, cellSize.x, spacing.x));
        rows = (count + cols - 1) / cols;
    } else {
        rows = std::min(count, fit(innerH, cellSize.y, spacing.y));
        cols = (count + rows - 1) / rows;
    }
    float usedW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float usedH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    float x0 = padding.left + AlignmentOffset(0, innerW, usedW);
    float y0 = padding.top + AlignmentOffset(1, innerH, usedH);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        SetChild(*children[static_cast<size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
                 y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace escape
