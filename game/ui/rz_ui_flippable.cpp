/*
 * Reflects a graphic's vertices through its rectangle's centre, and marks them dirty when a flag
 * is set or the component is enabled or disabled.
 */
#include "game/ui/rz_ui_flippable.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace escape {

void RZUIFlippable::ModifyVertices(std::vector<UIVertex>& verts) {
    RectTransform* rect = Owner() ? Owner()->GetRectTransform() : nullptr;
    const Vec2 centre = rect ? rect->LocalRect().Center() : Vec2();
    for (UIVertex& v : verts) {
        // With the centre at 50, x = 20 becomes 2 * 50 - 20 = 80.
        if (m_Horizontal) v.position.x = 2 * centre.x - v.position.x;
        if (m_Veritical) v.position.y = 2 * centre.y - v.position.y;
    }
}

void RZUIFlippable::MarkDirty() {
    if (Graphic* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

void RZUIFlippable::Sethorizontal(bool value) {
    m_Horizontal = value;
    MarkDirty();
}

void RZUIFlippable::Setvertical(bool value) {
    m_Veritical = value;
    MarkDirty();
}

}  // namespace escape
