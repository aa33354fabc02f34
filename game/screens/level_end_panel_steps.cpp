#include "game/screens/level_end_panel_steps.h"

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/ads/vt_ads_manager.h"
#include "game/audio/rz_audio_manager.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/ui/rz_ui_base_ctrl.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

namespace {

Routine destroyAtFrameEnd(int uiid) {
    co_await EndOfFrame{};
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIDestory, {RZArg(uiid)});
}

}  // namespace

void ShowLevelEndPanel(RZUIBaseCtrl& ctrl, Image* tagImg, Transform* adsBox, const std::shared_ptr<AudioClip>& clip) {
    const RZArg& data = ctrl.UserData();
    if (tagImg) {
        tagImg->Owner()->SetActive(!data.IsNull());
        // Anything but a sprite gives no picture.
        if (!data.IsNull()) tagImg->sprite = data.AsResource<Sprite>();
    }
    VTADSManager::HideBanner(VTADSManager::BannerAdsID());
    RZDirector* director = RZDirector::SP();
    // A panel loaded in this frame has not been laid out yet: place its rects
    // now, or the advert would go where the box was instantiated.
    if (adsBox) UiSystem::Current().UpdateLayout();
    Vec3 at = adsBox ? adsBox->Position() : Vec3();
    VTADSManager::ShowBanner(VTADSManager::RectAdsID(), Vec2(at.x, at.y), director ? director->MainCamera() : nullptr);
    if (clip) RZAudioManager::SP().PlaySound(clip, false);
    ctrl.SetUserData(RZArg());
}

void DestroyPanelAtFrameEnd(int uiid) {
    if (RZDirector* director = RZDirector::SP()) {
        director->StartCoroutine(destroyAtFrameEnd(uiid));
    } else {
        // Without a director there is no routine runner; close at once rather than never.
        RZEventManager::SP().ExecuteEvent(RZUIEvent::UIDestory, {RZArg(uiid)});
    }
}

}  // namespace escape
