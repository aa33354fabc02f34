/*
 * Describes the inventory's components and state-machine actions to the global class registry,
 * each under a string name with its base and fields. The game UI and state-machine types are
 * registered first, because classes here name RZUIBaseView and FsmAction as bases. Within the
 * list, too, a base comes before the classes derived from it. State that the code fills in at run
 * time is left out of the fields.
 */
#include "game/inventory/register_inventory_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/fsm/fsm_action.h"
#include "engine/fsm/register_fsm_types.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "game/inventory/bag_item.h"
#include "game/inventory/bag_item_panel.h"
#include "game/inventory/bag_panel.h"
#include "game/inventory/drag_component.h"
#include "game/inventory/drag_entry_component.h"
#include "game/inventory/drop_component.h"
#include "game/inventory/vt_bag_actions.h"
#include "game/inventory/vt_item_drag.h"
#include "game/ui/rz_ui_types.h"

namespace escape {

void RegisterInventoryTypes() {
    static std::once_flag once;
    // Repeated or concurrent calls register the types once; a call that arrives during the first
    // waits for it to finish.
    std::call_once(once, [] {
        RegisterGameUiTypes();
        RegisterFsmTypes();
        auto& r = ClassRegistry::Global();
        r.Register<DragComponent>("DragComponent");
        // m_Threshold is the only field given: the scroll view is looked up among the parents at
        // start, and m_OffsetNum is set anew when a drag begins.
        r.Register<ScrollRectDragComponent>("ScrollRectDragComponent")
            .Base<DragComponent>()
            .Field("m_Threshold", &ScrollRectDragComponent::m_Threshold);
        // The mark has to be made here, since the C++ class has only empty virtuals and no pure
        // ones that would show it is a base.
        r.Register<DragEntryComponent>("DragEntryComponent").Abstract();
        r.Register<UIDragEntry>("UIDragEntry").Base<DragEntryComponent>();
        r.Register<DropComponent>("DropComponent").Abstract();

        // The record and the pile count are absent because Init supplies them.
        r.Register<BagItem>("BagItem").Field("m_Image", &BagItem::m_Image).Field("m_NumTxt", &BagItem::m_NumTxt);
        r.Register<BagPanel>("BagPanel")
            .Base<RZUIBaseView>()
            .Field("BagItemPrefab", &BagPanel::BagItemPrefab)
            .Field("ScrollView", &BagPanel::ScrollView);
        // Only the view is registered; its controller is built in code when the inventory's UI is
        // set up.
        r.Register<BagItemPanel>("BagItemPanel")
            .Base<RZUIBaseView>()
            .Field("box", &BagItemPanel::box)
            .Field("itemImg", &BagItemPanel::itemImg)
            .Field("okBtn", &BagItemPanel::okBtn)
            .Field("audioClip", &BagItemPanel::audioClip);

        // StartDrag adds this component itself when a drag visual carries no drag entry.
        r.Register<VTItemDragEntry>("VTItemDragEntry").Base<UIDragEntry>();
        // The string is the field's registered name, so renaming the member alone does not change
        // it.
        r.Register<VTItemDropComponent>("VTItemDropComponent")
            .Base<DropComponent>()
            .Field("RaycasetValid", &VTItemDropComponent::RaycasetValid);
        r.Register<VTItemDragTriggerBase>("VTItemDragTriggerBase");
        r.Register<VTItemDragTriggerAnimate>("VTItemDragTriggerAnimate")
            .Base<VTItemDragTriggerBase>()
            .Field("EnterAnimateName", &VTItemDragTriggerAnimate::EnterAnimateName)
            .Field("ExitAnimateName", &VTItemDragTriggerAnimate::ExitAnimateName);

        // Names count letter by letter: this action registers "ItemID", while the delete action
        // below registers "itemID".
        r.Register<VTPickUpItem>("VTPickUpItem")
            .Base<FsmAction>()
            .Field("ItemID", &VTPickUpItem::ItemID)
            .Field("IsExecute", &VTPickUpItem::IsExecute)
            .Field("PickUpEvent", &VTPickUpItem::PickUpEvent);
        r.Register<VTDeleteBagItem>("VTDeleteBagItem")
            .Base<FsmAction>()
            .Field("itemID", &VTDeleteBagItem::itemID)
            .Field("deleteAll", &VTDeleteBagItem::deleteAll);
        r.Register<VTItemDrop>("VTItemDrop")
            .Base<FsmAction>()
            .Field("gameObject", &VTItemDrop::gameObject)
            .Field("fsmName", &VTItemDrop::fsmName)
            .Field("variableName", &VTItemDrop::variableName)
            .Field("isDeleteItem", &VTItemDrop::isDeleteItem)
            .Field("Event", &VTItemDrop::Event);
    });
}

}  // namespace escape
