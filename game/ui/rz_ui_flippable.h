#pragma once
// Mirrors the UI graphic on its object horizontally and/or vertically,
// through the centre of its rectangle.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace escape {

class RZUIFlippable : public Component, public IMeshModifier {
public:
    bool m_Horizontal = false;
    bool m_Veritical = false;

    bool horizontal() const { return m_Horizontal; }
    void Sethorizontal(bool value);
    bool vertical() const { return m_Veritical; }
    void Setvertical(bool value);

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

    // Vertex positions are in the graphic's local space (relative to its pivot).
    void ModifyVertices(std::vector<UIVertex>& verts) override;

private:
    void MarkDirty();
};

}  // namespace escape
