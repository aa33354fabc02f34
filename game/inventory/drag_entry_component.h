#pragma once
// The visual of a drag, moved by the drag manager every frame and told how the
// drag ended. UIDragEntry follows the pointer inside its parent's rectangle.
#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace escape {

class DragDataInfo;

class DragEntryComponent : public Component {
public:
    virtual void MovePosition(Camera* camera, Vec2 screenPosition) {
        (void)camera;
        (void)screenPosition;
    }
    virtual void OnDrop(bool isDrop, DragDataInfo& dragDataInfo) {
        (void)isDrop;
        (void)dragDataInfo;
    }
    virtual void ForceDestroy() {}
};

class UIDragEntry : public DragEntryComponent {
public:
    Vec2 m_Pos;

    // The canvas maps the screen point through the camera it is shown by;
    // `camera` is the director's main camera, which that canvas is given.
    void MovePosition(Camera* camera, Vec2 screenPosition) override;
};

}  // namespace escape
