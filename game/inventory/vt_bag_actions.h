#pragma once
// The bag's and the item drops' state actions: a pick-up (at once or on a
// click of the machine's object), a deletion from the bag, and making an
// object a drop target for bag items while the state is active. Events a
// machine does not take are reported as the other game actions report them.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/fsm/fsm_params.h"
#include "game/level/actions/vt_action.h"
#include "game/level/actions/vt_click_hook.h"

namespace escape {

class DragDataInfo;
class PointerEventData;
class RZEventTriggerListener;
class StateMachine;
class VTItemDropComponent;

class VTPickUpItem : public VTAction {
public:
    FsmInt ItemID;
    FsmBool IsExecute;
    FsmEvent PickUpEvent;

    void OnEnter() override;
    void OnExit() override;

private:
    void onClick();
    VTClickHook m_Click;
};

class VTDeleteBagItem : public VTAction {
public:
    FsmInt itemID;
    FsmBool deleteAll;

    void OnEnter() override;
};

class VTItemDrop : public VTAction {
public:
    FsmOwnerDefault gameObject;
    FsmString fsmName;
    FsmString variableName;
    FsmBool isDeleteItem = true;
    FsmEvent Event;

    void Reset() override { isDeleteItem = true; }
    void OnEnter() override;
    void OnExit() override;

    VTItemDropComponent* DropComponent() const { return m_DropComponent.Get(); }

private:
    void onDrop(DragDataInfo& drag);

    Ref<VTItemDropComponent> m_DropComponent;
    uint64_t m_DropConnection = 0;
    Ref<SceneObject> m_Target;
    // The last machine looked up, with the object and name it was found for.
    Ref<StateMachine> m_Fsm;
    Ref<SceneObject> m_FsmObject;
    std::string m_FsmName;
    bool m_FsmLooked = false;
};

}  // namespace escape
