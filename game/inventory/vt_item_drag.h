#pragma once
// The game's drag and drop of bag items: the payload, the visual that follows
// the finger, the drop target on level objects and the visual's trigger
// animation. The bag starts the drags (bag_item.h) and takes the items back
// ("BagItemDropBack") or gives them up ("DeleteItem").
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "game/data/bag_item_vo.h"
#include "game/inventory/drag_entry_component.h"
#include "game/inventory/drop_component.h"
#include "game/ui/irz_raycast_filter.h"

namespace escape {

class Animator;
class DragDataInfo;

class VTItemDragDataObject {
public:
    BagItemVo Vo;
    bool IsDelete = false;
};

// Also a ray-cast filter that always refuses: the visual sits under the
// finger and must never be what the drop lands on.
class VTItemDragEntry : public UIDragEntry, public IRZRaycastFilter {
public:
    void OnDrop(bool isDrop, DragDataInfo& dragDataInfo) override;
    void ForceDestroy() override;
    bool IsRaycastValid() override { return false; }
};

class VTItemDropComponent : public DropComponent, public IRZRaycastFilter {
public:
    using DropHandle = Signal<DragDataInfo&>;

    bool RaycasetValid = true;
    DropHandle OnDropHandle;

    bool DropJudge(DragDataInfo& dragDataInfo) override;
    void OnDrop(DragDataInfo& dragDataInfo) override;
    bool IsRaycastValid() override { return RaycasetValid; }
};

class VTItemDragTriggerBase : public Component {
public:
    std::optional<BagItemVo> m_BagItemVo;

    void SetBagItemVo(const BagItemVo& record) { m_BagItemVo = record; }
    void OnDestroy() override { m_BagItemVo.reset(); }

protected:
    // Whether the object's name is one of the dragged item's Triggers.
    bool isTrigger(const SceneObject* object) const;
};

class VTItemDragTriggerAnimate : public VTItemDragTriggerBase {
public:
    std::string EnterAnimateName;
    std::string ExitAnimateName;
    Ref<Animator> m_Animator;
    int m_Count = 0;

    void OnTriggerEnter2D(Component& other) override;
    void OnTriggerExit2D(Component& other) override;

private:
    void play(const std::string& state);
    bool m_animatorLooked = false;
};

}  // namespace escape
