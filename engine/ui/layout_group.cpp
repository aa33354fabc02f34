/*
 * Places a group's active rect children in a row or a grid and works out the size the group would
 * prefer. Enabled groups are registered with the UI system. ArrangeIfChanged compares a signature
 * of the group and its children with the one kept from the last arrangement, and goes on to
 * Arrange when they differ or the dirty flag is set. The concrete groups compute positions from
 * the top-left corner and pass them to SetChild. Padding, spacing and alignment are not in the
 * signature, so code that changes them must call SetLayoutDirty.
 */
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
    // Forces a new arrangement, so that a setting the signature leaves out is picked up even if it
    // changed while the group was disabled.
    dirty_ = true;
}

void LayoutGroup::OnDisable() {
    // Disabling can happen with no run or no UI system around; there is then no list to leave.
    if (RunContext* run = RunContext::CurrentOrNull()) {
        if (auto* ui = run->FindService<UiSystem>()) ui->RemoveLayoutGroup(this);
    }
}

namespace {
// The IsRect test is what makes the static_cast in ForEachActiveChild valid. ActiveSelf looks at
// the child's own flag, so an inactive parent does not empty the list.
bool IsActiveRectChild(const Transform& t) {
    const SceneObject* o = t.Owner();
    return t.IsRect() && o->ActiveSelf() && !o->IsDestroyRequested();
}
}  // namespace

template <class F>
void LayoutGroup::ForEachActiveChild(F&& f) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    for (Transform* t : rt->Children()) {
        if (IsActiveRectChild(*t)) f(*static_cast<RectTransform*>(t));
    }
}

std::vector<RectTransform*> LayoutGroup::ActiveChildren() const {
    std::vector<RectTransform*> out;
    ForEachActiveChild([&](RectTransform& child) { out.push_back(&child); });
    return out;
}

namespace {
// Returns 64 bits so that callers can shift the value up by 32 and pack two floats into one word.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
float PreferredOf(const RectTransform& child, bool width) { return GraphicPreferredSize(*child.Owner(), width ? 0 : 1); }

// n cells need n * cell + (n - 1) * gap, hence the one gap added to avail. With avail 320, cell
// 100 and gap 10 it is 330.001 / 110, so 3. The 0.001 keeps an exact fit from being rounded down
// to one cell fewer.
int CellsThatFit(float avail, float cell, float gap) {
    return std::max(1, static_cast<int>(std::floor((avail + gap + 0.001f) / (cell + gap))));
}
int CeilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

float GraphicPreferredSize(const SceneObject& object, int axis) {
    float best = 0;
    for (const auto& c : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || c->IsDestroyRequested()) continue;
        best = std::max(best, axis == 0 ? g->PreferredWidth() : g->PreferredHeight());
    }
    return best;
}

void LayoutGroup::Signature(std::vector<uint64_t>& sig) const {
    // Holds the group's size, then three words per child: id, sizeDelta and preferred size. The
    // ids come in child order, so swapping two children of equal size still counts as a change.
    sig.clear();
    if (RectTransform* rt = GetRectTransform()) {
        Vec2 s = rt->Size();
        sig.push_back(Bits(s.x) << 32 | Bits(s.y));
    }
    ForEachActiveChild([&](RectTransform& c) {
        sig.push_back(c.Owner()->InstanceId());
        Vec2 s = c.sizeDelta;
        sig.push_back(Bits(s.x) << 32 | Bits(s.y));
        // A text or sprite that changes its content changes its preferred size.
        sig.push_back(Bits(PreferredOf(c, true)) << 32 | Bits(PreferredOf(c, false)));
    });
}

void LayoutGroup::Arrange() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    ArrangeChildren(ActiveChildren());
    rt->ApplyLayout();
    // Must come after ArrangeChildren, which writes the children's sizeDelta. A signature taken
    // earlier would hold the old sizes, and the next check would arrange again for nothing.
    Signature(last_);
    dirty_ = false;
}

bool LayoutGroup::ArrangeIfChanged() {
    if (!dirty_) {
        Signature(current_);
        if (current_ == last_) return false;
    }
    Arrange();
    return true;
}

void LayoutGroup::SetChild(RectTransform& child, float x, float y, float w, float h) const {
    // With both anchors on the parent's top-left corner, sizeDelta is the size itself. y is
    // negated because it grows upwards here: a 100 by 40 child with a centred pivot at (10, 20)
    // gets the anchored position (60, -40).
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    child.anchoredPosition = {x + w * child.pivot.x, -(y + h * (1 - child.pivot.y))};
}

float LayoutGroup::AlignmentOffset(int axis, float available, float used) const {
    // The anchor value is read as a cell of a three by three table: a % 3 is the column, a / 3 the
    // row. Value 4 gives one half on both axes, so 200 within 300 starts at 50. Content larger
    // than the space gets a negative offset unless its fraction is 0.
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
    // Below, size() - 1 would wrap around and the share would divide by zero.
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
    // Never negative, so children that are too wide overflow instead of shrinking. Widths 100 and
    // 60 with spacing 20 in 300 use 180; the extra 120 gives each a share of 60, making slots of
    // 160 and 120.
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

float HorizontalLayoutGroup::PreferredSize(int axis) const {
    if (axis == 0) {
        float width = padding.left + padding.right;
        int count = 0;
        ForEachActiveChild([&](RectTransform& c) {
            width += childControlWidth ? PreferredOf(c, true) : c.Size().x;
            ++count;
        });
        if (count > 1) width += spacing * static_cast<float>(count - 1);
        return width;
    }
    // childForceExpandHeight plays no part here: an expanded height is taken from the group's
    // present height, and counting it would feed that size back into the preferred one.
    float tallest = 0;
    ForEachActiveChild([&](RectTransform& c) {
        tallest = std::max(tallest, childControlHeight ? PreferredOf(c, false) : c.Size().y);
    });
    return padding.top + padding.bottom + tallest;
}

GridLayoutGroup::Cells GridLayoutGroup::CellsFor(int count, Vec2 inner) const {
    Cells c;
    if (count <= 0) return c;
    if (constraint == Constraint::FixedColumnCount) {
        c.cols = std::max(1, constraintCount);
        c.rows = CeilDiv(count, c.cols);
    } else if (constraint == Constraint::FixedRowCount) {
        c.rows = std::max(1, constraintCount);
        c.cols = CeilDiv(count, c.rows);
    } else if (startAxis == Axis::Horizontal) {
        // Capped at the child count so that no empty columns widen the block being aligned: 2
        // children where 5 cells fit take 2 columns. A fixed count has no such cap.
        c.cols = std::min(count, CellsThatFit(inner.x, cellSize.x, spacing.x));
        c.rows = CeilDiv(count, c.cols);
    } else {
        c.rows = std::min(count, CellsThatFit(inner.y, cellSize.y, spacing.y));
        c.cols = CeilDiv(count, c.rows);
    }
    return c;
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int count = 0;
    ForEachActiveChild([&](RectTransform&) { ++count; });
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    if (count == 0) return pad;
    int cells = 0;
    const bool startAxisAsked = (axis == 0) == (startAxis == Axis::Horizontal);
    if (constraint == Constraint::Flexible && startAxisAsked) {
        // Does not depend on the present size. 9 children give 3 and 10 give 4; the 0.001 keeps a
        // root slightly above a whole number from adding a cell.
        cells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)) - 0.001f));
    } else {
        // Across the start axis a flexible grid depends on the present size along it, so that size
        // has to be set before this one is asked for.
        RectTransform* rt = GetRectTransform();
        Vec2 size = rt ? rt->Size() : Vec2{};
        Cells c = CellsFor(count, {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom});
        cells = axis == 0 ? c.cols : c.rows;
    }
    const float cell = axis == 0 ? cellSize.x : cellSize.y;
    const float gap = axis == 0 ? spacing.x : spacing.y;
    return pad + static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
}

void GridLayoutGroup::ArrangeChildren(const std::vector<RectTransform*>& children) {
    RectTransform* rt = GetRectTransform();
    Vec2 size = rt->Size();
    size_t n = children.size();
    if (n == 0) return;
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    int count = static_cast<int>(n);
    Cells c = CellsFor(count, {innerW, innerH});
    int cols = c.cols, rows = c.rows;
    float usedW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float usedH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    float x0 = padding.left + AlignmentOffset(0, innerW, usedW);
    float y0 = padding.top + AlignmentOffset(1, innerH, usedH);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // Child 5 with 3 columns lands in column 2, row 1; filling columns of 3 rows instead, it
        // lands in column 1, row 2.
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        // Mirrors within the whole block, so a partly filled last row keeps to the right edge.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        SetChild(*children[static_cast<size_t>(i)], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
                 y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace escape
