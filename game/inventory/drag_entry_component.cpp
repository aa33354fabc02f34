#include "game/inventory/drag_entry_component.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace escape {

void UIDragEntry::MovePosition(Camera*, Vec2 screenPosition) {
    SceneObject* parent = Owner()->Parent();
    if (!parent) return;
    RectTransform* parentRect = parent->GetRectTransform();
    Canvas* canvas = Canvas::Of(*Owner());
    if (!parentRect || !canvas) return;
    m_Pos = canvas->ScreenToLocal(*parentRect, screenPosition);
    Transform* t = GetTransform();
    if (RectTransform* rect = Owner()->GetRectTransform()) {
        // The canvas places rects from their anchors every frame: the point is
        // kept as the anchored position that puts the pivot there.
        PlaceRectChain(*rect);
        Vec3 now = t->LocalPosition();
        rect->anchoredPosition = rect->anchoredPosition + (m_Pos - Vec2(now.x, now.y));
    }
    t->SetLocalPosition(Vec3(m_Pos.x, m_Pos.y, 0));
}

}  // namespace escape
