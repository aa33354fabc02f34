/*
 * Shows the item pop-up and reports its confirmation to the bag. Show finds the panel a parent,
 * showed takes the picture from the record passed as user data and plays the opening, and OK sends
 * the add event before the hide event.
 */
#include "game/inventory/bag_item_panel.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/audio/rz_audio_manager.h"
#include "game/core/rz_event_manager.h"
#include "game/data/bag_item_vo.h"
#include "game/data/vt_event.h"
#include "game/inventory/vt_atlas_manager.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

void BagItemPanel::Show() {
    if (Owner()->Parent()) {
        Owner()->SetActive(true);
        return;
    }
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_AddChild, {RZArg(static_cast<Object*>(this))});
    // Without a HUD to take it the panel would stay off every canvas, unseen
    // and untappable, and the bag would wait for its OK for ever.
    if (!Owner()->Parent()) RZUIBaseView::Show();
}

void BagItemPanelCtrl::created() {
    if (Button* ok = View()->okBtn.Get()) ok->onClick.AddListener([this] { OK(); });
}

void BagItemPanelCtrl::showed() {
    BagItemPanel* view = View();
    if (view->audioClip) RZAudioManager::SP().PlaySound(view->audioClip, false);
    if (const BagItemVo* record = UserData().AsRecord<BagItemVo>()) {
        if (Image* image = view->itemImg.Get()) image->sprite = VTAtlasManager::SP().GetSprite(record->IconUrl);
    }
    if (Transform* box = view->box.Get()) {
        // The box starts at zero size so that the tween has something to grow from; OutBack
        // overshoots full size a little before settling.
        box->SetLocalScale({0, 0, 0});
        ScaleTo(box, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
    }
    // The record was passed by the address of the bag queue's head, which BagAddItem later pops.
    // It is let go once the picture is set, so a later showing cannot read it.
    SetUserData(RZArg());
}

void BagItemPanelCtrl::OK() {
    auto& bus = RZEventManager::SP();
    // The bag answers by starting the next presentation, which waits a frame. The hide below
    // therefore closes this item's panel, not the next one's.
    bus.ExecuteEvent(VTEvent::BagAddItem);
    bus.ExecuteEvent(RZUIEvent::UIHide, {RZArg(VTUIConfig::BagItemPanel)});
}

}  // namespace escape
