/*
 * Lets state machines raise the bag's pick-up and delete events and turn an object into a drop
 * target for bag items. Each action finishes during OnEnter, yet the click hook and the drop
 * connection stay in place until OnExit, so they answer for as long as the state is active. A drop
 * first writes the item's ID into a machine variable, then settles whether the item is deleted,
 * and sends its event last, so the state that follows can already read the ID.
 */
#include "game/inventory/vt_bag_actions.h"

#include "engine/fsm/fsm_variables.h"
#include "engine/fsm/state_machine.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/inventory/drag_data_info.h"
#include "game/inventory/vt_item_drag.h"
#include "game/ui/rz_event_trigger_listener.h"

namespace escape {

void VTPickUpItem::OnEnter() {
    // The immediate pick-up attaches no click hook and does not send PickUpEvent; only a click
    // sends that.
    if (Get(IsExecute)) {
        RZEventManager::SP().ExecuteEvent(VTEvent::PickUpItem, {RZArg(Get(ItemID))});
        Finish();
        return;
    }
    m_Click.Attach(Owner(), [this](SceneObject*, PointerEventData&) { onClick(); });
    Finish();
}

void VTPickUpItem::onClick() {
    RZEventManager::SP().ExecuteEvent(VTEvent::PickUpItem, {RZArg(Get(ItemID))});
    SendChecked(FsmEventTarget::Self(), PickUpEvent);
}

void VTPickUpItem::OnExit() { m_Click.Detach(); }

void VTDeleteBagItem::OnEnter() {
    RZEventManager::SP().ExecuteEvent(VTEvent::DeleteItem, {RZArg(Get(itemID)), RZArg(Get(deleteAll))});
    Finish();
}

void VTItemDrop::OnEnter() {
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    m_Target = target;
    if (target) {
        VTItemDropComponent* drop = target->GetComponent<VTItemDropComponent>();
        // An added component stays on the object after the state; OnExit only turns its ray-cast
        // validity off.
        if (!drop) drop = target->AddComponent<VTItemDropComponent>();
        drop->RaycasetValid = true;
        // Entering again without an exit would otherwise leave two connections, and one drop would
        // run onDrop twice. An ID of 0 means not connected.
        if (m_DropConnection && m_DropComponent.Get()) m_DropComponent->OnDropHandle.Disconnect(m_DropConnection);
        m_DropComponent = drop;
        m_DropConnection = drop->OnDropHandle.Connect([this](DragDataInfo& drag) { onDrop(drag); });
    }
    Finish();
}

void VTItemDrop::OnExit() {
    if (VTItemDropComponent* drop = m_DropComponent.Get()) {
        drop->RaycasetValid = false;
        drop->OnDropHandle.Disconnect(m_DropConnection);
    }
    m_DropConnection = 0;
    m_DropComponent = nullptr;
}

void VTItemDrop::onDrop(DragDataInfo& drag) {
    auto* data = drag.DataAs<VTItemDragDataObject>();
    if (!data) return;
    std::string name = fsmName.mode == FsmString::Mode::None ? std::string() : Get(fsmName);
    if (!name.empty()) {
        SceneObject* target = m_Target.Get();
        // A lookup that found nothing is remembered too, so another drop with the same object and
        // name does not search again.
        if (!m_FsmLooked || target != m_FsmObject.Get() || name != m_FsmName) {
            m_FsmLooked = true;
            m_Fsm = target ? StateMachine::FindOn(target, name) : nullptr;
            m_FsmObject = target;
            m_FsmName = name;
        }
        StateMachine* machine = m_Fsm.Get();
        // The remembered machine may have gone or changed its name since. Returning here leaves
        // IsDelete as it was, false by default, and sends no event.
        if (!machine || !machine->Owner() || machine->FsmName() != name) {
            LogWarning("Could not find FSM: " + name);
            return;
        }
        std::string variable = variableName.mode == FsmString::Mode::None ? std::string() : Get(variableName);
        if (FsmVariable* v = machine->FindVariable(variable, FsmVarType::Int)) {
            *v->As<int>() = data->Vo.ID;
        } else {
            LogWarning("Could not find variable: " + variable);
        }
    }
    // VTItemDragEntry::OnDrop reads this flag from the same payload: when true it does not raise
    // BagItemDropBack, and DeleteItem is raised here instead. A missing variable above only logs,
    // so the drop still gets this far.
    data->IsDelete = Get(isDeleteItem);
    if (data->IsDelete) RZEventManager::SP().ExecuteEvent(VTEvent::DeleteItem, {RZArg(data->Vo.ID)});
    SendChecked(FsmEventTarget::Self(), Event);
}

}  // namespace escape
