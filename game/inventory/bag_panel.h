#pragma once
// The bag: the controller of UI id 2 keeps the slots by item id and the queue
// of picked-up items waiting for the detail panel, one presentation at a
// time; its linked view is the sideways scroll view the slots sit in.
#include <deque>
#include <memory>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_file.h"
#include "game/core/rz_arg.h"
#include "game/data/bag_item_vo.h"
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class BagItem;
class ScrollRect;

class BagPanel : public RZUIBaseView {
public:
    std::shared_ptr<ObjectTemplate> BagItemPrefab;
    Ref<ScrollRect> ScrollView;

    // Starts the presentation routine: a frame later, the next queued item is shown.
    void StartPresentation();

private:
    Routine presentation();
};

class BagPanelCtrl : public RZUICtrlTemplate<BagPanel> {
public:
    explicit BagPanelCtrl(RZUIVo uivo);
    ~BagPanelCtrl() override;

    std::unordered_map<int, Ref<BagItem>> m_Items;
    std::deque<BagItemVo> m_queue;
    Ref<BagItem> m_DragItem;
    bool m_IsShowing = false;

    // The slot of the item, or nullptr.
    BagItem* GetItem(int id) const;
    // The presentation's step after its frame: show the head of the queue, or end.
    void PresentNext();

protected:
    void destoryed() override;

private:
    void onPickUpItem(const std::string& tag, RZArgs args);
    void onBagAddItem(const std::string& tag, RZArgs args);
    void onDeleteItem(const std::string& tag, RZArgs args);
    void onBagDragItem(const std::string& tag, RZArgs args);
    void onBagItemDropBack(const std::string& tag, RZArgs args);
    void startPresentation();
    void combine(int combineId);
    void removeSlot(int id);
};

}  // namespace escape
