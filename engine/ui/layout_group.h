#pragma once
// Layout groups place their active rect children. They arrange again
// whenever a child is added, removed, activated, resized or reordered, or
// their own size changes (checked before input and before drawing).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_behaviour.h"

namespace escape {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The largest preferred size of the graphics (texts, images) on an object, on
// an axis (0: width, 1: height); 0 without any.
float GraphicPreferredSize(const SceneObject& object, int axis);

class LayoutGroup : public UIBehaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the active children need on an axis (0: width, 1: height),
    // padding included: what a content-size fitter sizes the group to.
    virtual float PreferredSize(int axis) const = 0;

    // Arranges at once.
    void Arrange();
    // Arranges when something changed since the last time; true when it did.
    bool ArrangeIfChanged();
    void SetLayoutDirty() { dirty_ = true; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    std::vector<RectTransform*> ActiveChildren() const;
    // Calls f(RectTransform&) for each active rect child, in order, without
    // making a list (the checks run every frame).
    template <class F>
    void ForEachActiveChild(F&& f) const;
    virtual void ArrangeChildren(const std::vector<RectTransform*>& children) = 0;
    // Places a child with its top-left corner at (x, y) from the group's top-left, at the given size.
    void SetChild(RectTransform& child, float x, float y, float w, float h) const;
    // The offset that aligns content of size `used` within `available` on an axis (0: x, 1: y).
    float AlignmentOffset(int axis, float available, float used) const;

private:
    // What the arrangement depends on, written into `out` (its room is kept,
    // so a steady frame's check allocates nothing).
    void Signature(std::vector<uint64_t>& out) const;
    std::vector<uint64_t> last_;
    std::vector<uint64_t> current_;
    bool dirty_ = true;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;   // widths from the children's preferred widths
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    // Width: the children's widths and the spacing between them; height: the tallest child.
    float PreferredSize(int axis) const override;

protected:
    void ArrangeChildren(const std::vector<RectTransform*>& children) override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // The cells of the columns or rows the children take. With a fixed count
    // that many columns (rows), the rows (columns) as the children need.
    // Flexible: along the start axis as many cells as fit the current size,
    // across it as many as the children then need; the start axis itself
    // prefers the square root of the child count, rounded up.
    float PreferredSize(int axis) const override;

protected:
    void ArrangeChildren(const std::vector<RectTransform*>& children) override;

private:
    struct Cells {
        int cols = 0, rows = 0;
    };
    // The columns and rows `count` children take, given the size inside the padding.
    Cells CellsFor(int count, Vec2 inner) const;
};

}  // namespace escape
