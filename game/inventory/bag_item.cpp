/*
 * Fills a bag slot from an item record and turns a pull on the slot into a drag. Init stores the
 * record that StartDrag later reads for the prefab and the payload. StartDrag makes the visual
 * first, then the payload, and sends BagDragItem last; the bag's controller answers it by lowering
 * the pile count through SetPileNum. The finished drag goes back to the caller, which hands it to
 * the drag manager.
 */
#include "game/inventory/bag_item.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/inventory/drag_data_info.h"
#include "game/inventory/vt_atlas_manager.h"
#include "game/inventory/vt_item_drag.h"
#include "game/level/vt_help_utils.h"

namespace escape {

void BagItem::Init(const BagItemVo& vo) {
    m_Vo = vo;
    if (Image* image = m_Image.Get()) image->sprite = VTAtlasManager::SP().GetSprite(vo.IconUrl);
    SetPileNum(1);
}

void BagItem::SetPileNum(int32_t value) {
    m_PileNum = value < 0 ? 0 : value;
    Text* label = m_NumTxt.Get();
    if (!label) return;
    // The raw value is enough here: -2 is stored as 0 and hides the label just as 0 and 1 do,
    // while 3 shows "3".
    if (value <= 1) {
        label->Owner()->SetActive(false);
    } else {
        label->Owner()->SetActive(true);
        label->text = std::to_string(m_PileNum);
    }
}

std::shared_ptr<DragDataInfo> BagItem::StartDrag() {
    Transform* layer = VTHelpUtils::ItemDragLayer();
    if (!layer) {
        // Without a HUD the visual is shown on the slot's own canvas.
        if (Canvas* canvas = Canvas::Of(*Owner())) layer = canvas->RootCanvas()->GetTransform();
    }
    const std::string path = m_Vo.CustomPrefab.empty() ? kDefaultDragItem : m_Vo.CustomPrefab;
    SceneObject* visual = InstantiateTemplate(path, layer, false);
    if (!visual) {
        Log::Error("BagItem: the drag visual \"" + path + "\" of item " + std::to_string(m_Vo.ID) +
                   " could not be made; the item stays in the bag");
        // Leaving before BagDragItem is sent keeps the pile count as it was, so a failed start
        // costs no item.
        return nullptr;
    }
    // Only the default visual borrows the slot's sprite; a custom prefab keeps its own look.
    if (m_Vo.CustomPrefab.empty()) {
        if (Image* image = visual->GetComponent<Image>()) {
            image->sprite = m_Image ? m_Image->sprite : nullptr;
            image->SetNativeSize();
        }
    }
    // What the finger carries is never what it drops on.
    for (Graphic* graphic : visual->GetComponentsInChildren<Graphic>(true)) graphic->raycastTarget = false;
    if (auto* trigger = visual->GetComponent<VTItemDragTriggerBase>()) trigger->SetBagItemVo(m_Vo);

    DragEntryComponent* entry = visual->GetComponent<DragEntryComponent>();
    if (!entry) {
        Log::Error("BagItem: the drag visual \"" + path + "\" carries no VTItemDragEntry; one is added");
        entry = visual->AddComponent<VTItemDragEntry>();
    }
    auto drag = std::make_shared<DragDataInfo>();
    drag->DragEntry = entry;
    auto data = std::make_shared<VTItemDragDataObject>();
    data->Vo = m_Vo;
    // DataAs finds the payload only under the exact type stored here, a shared_ptr to
    // VTItemDragDataObject.
    drag->Data = std::move(data);
    RZEventManager::SP().ExecuteEvent(VTEvent::BagDragItem, {RZArg(static_cast<Object*>(this))});
    return drag;
}

}  // namespace escape
