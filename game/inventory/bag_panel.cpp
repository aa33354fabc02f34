/*
 * Runs the bag from pick-up to slot. A pick-up queues a copy of the item's record and starts a
 * presentation if none is running; PresentNext shows the head of the queue but leaves it there;
 * BagAddItem pops it, makes or raises a slot, tries a combination and starts the next
 * presentation. m_IsShowing stays set through this chain and is cleared when the queue runs empty.
 * Drags work on the same slots: BagDragItem takes one off the pile, and BagItemDropBack or
 * DeleteItem settles what becomes of it.
 */
#include "game/inventory/bag_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/rz_event_manager.h"
#include "game/data/bag_item_combine_vo.h"
#include "game/data/vt_event.h"
#include "game/inventory/bag_item.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

void BagPanel::StartPresentation() { StartRoutine(presentation(), "presentation"); }

Routine BagPanel::presentation() {
    // The frame's wait lets the event that started this finish first, notably the hide that the
    // pop-up sends right after BagAddItem.
    co_await NextFrame{};
    if (auto* ctrl = dynamic_cast<BagPanelCtrl*>(m_ctrl)) ctrl->PresentNext();
}

BagPanelCtrl::BagPanelCtrl(RZUIVo uivo) : RZUICtrlTemplate(std::move(uivo)) {
    m_Items.reserve(16);
    auto& bus = RZEventManager::SP();
    bus.AddEvent<&BagPanelCtrl::onPickUpItem>(VTEvent::PickUpItem, this);
    bus.AddEvent<&BagPanelCtrl::onBagAddItem>(VTEvent::BagAddItem, this);
    bus.AddEvent<&BagPanelCtrl::onDeleteItem>(VTEvent::DeleteItem, this);
    bus.AddEvent<&BagPanelCtrl::onBagDragItem>(VTEvent::BagDragItem, this);
    bus.AddEvent<&BagPanelCtrl::onBagItemDropBack>(VTEvent::BagItemDropBack, this);
}

BagPanelCtrl::~BagPanelCtrl() {
    // The event manager is reached only while a run is current, since the controller may be
    // destroyed when there is none.
    if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
}

BagItem* BagPanelCtrl::GetItem(int id) const {
    auto it = m_Items.find(id);
    return it == m_Items.end() ? nullptr : it->second.Get();
}

void BagPanelCtrl::startPresentation() {
    if (BagPanel* view = View()) {
        view->StartPresentation();
    } else {
        // No bag on the screen: the items wait until a presentation can run.
        m_IsShowing = false;
    }
}

void BagPanelCtrl::PresentNext() {
    if (m_queue.empty()) {
        m_IsShowing = false;
        return;
    }
    m_IsShowing = true;
    auto& bus = RZEventManager::SP();
    // The user data must be set before the show, because the pop-up reads it as it appears. The
    // head stays queued until BagAddItem, and a deque keeps references valid when items are pushed
    // at its back, so pick-ups in the meantime do not disturb the address.
    bus.ExecuteEvent(RZUIEvent::UIUserData, {RZArg(VTUIConfig::BagItemPanel), RZArg::Record(&m_queue.front())});
    bus.ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::BagItemPanel)});
}

void BagPanelCtrl::onPickUpItem(const std::string&, RZArgs args) {
    if (args.empty()) return;
    int id = args[0].AsInt();
    const BagItemVo* record = BagItemVoCfgMgr::SP().GetConfig(id);
    if (!record) {
        Log::Warning("Bag: \"PickUpItem\" names the item " + std::to_string(id) +
                     ", which the item table lacks; nothing is picked up");
        return;
    }
    m_queue.push_back(record->Clone());
    if (m_IsShowing) return;
    // Showing from now on: further pick-ups of this frame wait in the queue
    // instead of each starting a presentation of the same item.
    m_IsShowing = true;
    startPresentation();
}

void BagPanelCtrl::onBagAddItem(const std::string&, RZArgs) {
    if (m_queue.empty()) return;
    // The record is moved out before the pop, as the rest of the step still needs it and combine
    // may append to the queue.
    BagItemVo record = std::move(m_queue.front());
    m_queue.pop_front();
    BagItem* slot = GetItem(record.ID);
    BagPanel* view = View();
    if (!slot && view) {
        ScrollRect* scroll = view->ScrollView.Get();
        Transform* content = scroll && scroll->content ? scroll->content.Get() : view->GetTransform();
        SceneObject* go = view->BagItemPrefab ? Instantiate(*view->BagItemPrefab, content, false) : nullptr;
        BagItem* item = go ? go->GetComponent<BagItem>() : nullptr;
        if (item) {
            item->Init(record);
            m_Items[record.ID] = item;
        } else {
            Log::Error("Bag: the slot template makes no BagItem; the item " + std::to_string(record.ID) +
                       " is not added");
            if (go) RunContext::Current().Objects().Destroy(go);
        }
    } else if (slot && record.IsPile) {
        int32_t count = slot->PileNum() + 1;
        // NumPile caps the pile: with a limit of 5, a slot at 4 goes to 5, and one more would make
        // 6, so it stays at 5.
        if (count <= record.NumPile) slot->SetPileNum(count);
    }
    // A product made here joins the queue and passes through the pop-up like a found item.
    if (record.IsCanCombine) combine(record.CombineItemID);
    startPresentation();
}

void BagPanelCtrl::combine(int combineId) {
    const BagItemCombineVo* combination = BagItemCombineVoCfgMgr::SP().GetConfig(combineId);
    if (!combination) {
        Log::Warning("Bag: no combination " + std::to_string(combineId) + " in \"" + kBagItemCombineCfgPath +
                     "\"; nothing is combined");
        return;
    }
    if (combination->Items.size() != combination->ItemNums.size()) {
        Log::Warning("Bag: the combination " + std::to_string(combineId) +
                     " has different numbers of Items and ItemNums; nothing is combined");
        return;
    }
    // The first pass only checks, so a missing ingredient leaves the others untouched. With Items
    // {7, 8} and ItemNums {1, 2}, a slot 8 holding 1 ends the attempt while slot 7 keeps its
    // count. This is the ordinary outcome and is not logged.
    for (size_t i = combination->Items.size(); i-- > 0;) {
        BagItem* slot = GetItem(combination->Items[i]);
        if (!slot || slot->PileNum() < combination->ItemNums[i]) return;
    }
    for (size_t i = combination->Items.size(); i-- > 0;) {
        int id = combination->Items[i];
        BagItem* slot = GetItem(id);
        if (!slot) continue;  // an ingredient listed twice is gone already
        slot->SetPileNum(slot->PileNum() - combination->ItemNums[i]);
        // SetPileNum never stores less than 0, so testing for 0 also covers a subtraction that
        // went below it.
        if (slot->PileNum() == 0) removeSlot(id);
    }
    const BagItemVo* product = BagItemVoCfgMgr::SP().GetConfig(combination->ItemID);
    if (!product) {
        Log::Warning("Bag: the combination " + std::to_string(combineId) + " makes the item " +
                     std::to_string(combination->ItemID) + ", which the item table lacks");
        return;
    }
    m_queue.push_back(product->Clone());
}

void BagPanelCtrl::removeSlot(int id) {
    auto it = m_Items.find(id);
    if (it == m_Items.end()) return;
    // The slot's object is destroyed while the entry still leads to it; only then is the entry
    // erased.
    if (BagItem* slot = it->second.Get()) RunContext::Current().Objects().Destroy(slot->Owner());
    m_Items.erase(it);
}

void BagPanelCtrl::onDeleteItem(const std::string&, RZArgs args) {
    if (args.empty()) return;
    int id = args[0].AsInt();
    BagItem* slot = GetItem(id);
    if (!slot) return;
    // Forgetting the dragged slot turns a later BagItemDropBack into a no-op, so a used item is
    // not given back.
    if (m_DragItem.Get() == slot) m_DragItem = nullptr;
    // With the id alone the count stays, which suits an item whose drag has already taken one: a
    // pile of 1 is at 0 by now and its slot goes. A second argument of true empties the pile,
    // false takes one.
    if (args.size() >= 2) slot->SetPileNum(args[1].AsBool() ? 0 : slot->PileNum() - 1);
    if (slot->PileNum() == 0) removeSlot(id);
}

void BagPanelCtrl::onBagDragItem(const std::string&, RZArgs args) {
    BagItem* slot = args.empty() ? nullptr : args[0].AsObject<BagItem>();
    if (!slot) return;
    m_DragItem = slot;
    slot->SetPileNum(slot->PileNum() - 1);
    // The slot is hidden, not removed, because the drag is still undecided: a drop back raises 0
    // to 1 and shows it again.
    if (slot->PileNum() == 0) slot->Owner()->SetActive(false);
}

void BagPanelCtrl::onBagItemDropBack(const std::string&, RZArgs) {
    BagItem* slot = m_DragItem.Get();
    if (!slot) return;
    slot->SetPileNum(slot->PileNum() + 1);
    slot->Owner()->SetActive(true);
}

void BagPanelCtrl::destoryed() {
    m_DragItem = nullptr;
    m_IsShowing = false;
    m_Items.clear();
    m_queue.clear();
}

}  // namespace escape
