/*
 * Judges and delivers drops of bag items, ends the drag's visual and animates it over its trigger
 * objects. The drop component matches its object's name against the item's UseTarget and hands an
 * accepted drag to the handlers connected to OnDropHandle. They may set IsDelete in the payload,
 * which the drag entry uses to decide whether the item returns to the bag.
 */
#include "game/inventory/vt_item_drag.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/inventory/drag_data_info.h"

namespace escape {

void VTItemDragEntry::OnDrop(bool isDrop, DragDataInfo& dragDataInfo) {
    auto* data = dragDataInfo.DataAs<VTItemDragDataObject>();
    // Landing on a target is not enough to use the item up: with isDrop true and IsDelete false
    // the item still goes back.
    if (!isDrop || !data || !data->IsDelete) RZEventManager::SP().ExecuteEvent(VTEvent::BagItemDropBack);
    RunContext::Current().Objects().Destroy(Owner());
}

void VTItemDragEntry::ForceDestroy() { RunContext::Current().Objects().Destroy(Owner()); }

bool VTItemDropComponent::DropJudge(DragDataInfo& dragDataInfo) {
    auto* data = dragDataInfo.DataAs<VTItemDragDataObject>();
    // A payload of another type is refused, as is an item whose UseTarget list is empty.
    if (!data) return false;
    const std::string& name = Owner()->Name();
    const auto& targets = data->Vo.UseTarget;
    return std::find(targets.begin(), targets.end(), name) != targets.end();
}

void VTItemDropComponent::OnDrop(DragDataInfo& dragDataInfo) {
    if (!OnDropHandle.Empty()) OnDropHandle(dragDataInfo);
}

bool VTItemDragTriggerBase::isTrigger(const SceneObject* object) const {
    if (!object || !m_BagItemVo || !m_BagItemVo->Triggers) return false;
    const auto& names = *m_BagItemVo->Triggers;
    return std::find(names.begin(), names.end(), object->Name()) != names.end();
}

void VTItemDragTriggerAnimate::play(const std::string& state) {
    // The search runs once, even if it finds no animator; one added later is not picked up.
    if (!m_animatorLooked) {
        m_animatorLooked = true;
        m_Animator = GetComponent<Animator>();
    }
    if (Animator* animator = m_Animator.Get()) animator->Play(state);
}

// Counts the overlapping triggers so that neighbours do not restart the animation. Entering A and
// B takes the count from 0 to 2 and plays the enter state once; leaving A gives 1, and leaving B
// gives 0 and plays the exit state.
void VTItemDragTriggerAnimate::OnTriggerEnter2D(Component& other) {
    if (!isTrigger(other.Owner())) return;
    if (m_Count == 0) play(EnterAnimateName);
    ++m_Count;
}

void VTItemDragTriggerAnimate::OnTriggerExit2D(Component& other) {
    if (!isTrigger(other.Owner())) return;
    --m_Count;
    if (m_Count == 0) play(ExitAnimateName);
}

}  // namespace escape
