/*
 * Drives the lose panel through its button listeners and two bus events. Home and replay leave the
 * panel, while the tip request keeps it open: the advert is hidden, the opened panel arrives
 * through onAddChild, and ShowRectADS brings the advert back. Subscriptions made in created must
 * be removed before this object dies, as the bus is given its raw pointer.
 */
#include "game/screens/game_lose_panel_ctrl.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/vt_ads_manager.h"
#include "game/data/vt_event.h"
#include "game/level/level_manager.h"
#include "game/screens/level_end_panel_steps.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_ui_event.h"

namespace escape {

// Covers a controller deleted without destoryed having run. The bus is touched only while a run
// context exists, so teardown after the run skips it.
GameLosePanelCtrl::~GameLosePanelCtrl() {
    if (RunContext::CurrentOrNull()) RZEventManager::SP().RemoveAllEvent(this);
}

void GameLosePanelCtrl::created() {
    GameLosePanel* view = View();
    if (RZButtonScale* b = view->HomeBtn.Get()) b->onClick.AddListener([this] { Home(); });
    if (RZButtonScale* b = view->ResetBtn.Get()) b->onClick.AddListener([this] { Replay(); });
    if (Button* b = view->TipBtn.Get()) b->onClick.AddListener([this] { Tip(); });
    auto& bus = RZEventManager::SP();
    bus.AddEvent<&GameLosePanelCtrl::onAddChild>(VTEvent::VTUI_GameUI_AddChild, this);
    bus.AddEvent<&GameLosePanelCtrl::onShowRectADS>(VTEvent::ShowRectADS, this);
}

void GameLosePanelCtrl::showed() {
    GameLosePanel* view = View();
    ShowLevelEndPanel(*this, view->TagImg.Get(), view->AdsBox.Get(), view->audioClip);
}

// The advert is not part of the view, so it has to be hidden separately when the panel goes.
void GameLosePanelCtrl::destoryed() {
    VTADSManager::HideBanner(VTADSManager::RectAdsID());
    RZEventManager::SP().RemoveAllEvent(this);
}

void GameLosePanelCtrl::Home() {
    LevelManager::SP().BackLevelScene();
    // Left until the end of the frame because this runs inside a click listener of the panel's own
    // button.
    DestroyPanelAtFrameEnd(m_uivo.UIID);
}

void GameLosePanelCtrl::Replay() {
    LevelManager::SP().ResetLevel();
    DestroyPanelAtFrameEnd(m_uivo.UIID);
}

void GameLosePanelCtrl::Tip() {
    VTADSManager::HideBanner(VTADSManager::RectAdsID());
    RZEventManager::SP().ExecuteEvent(RZUIEvent::UIShow, {RZArg(VTUIConfig::TipPanel)});
}

// Ignores an event with no argument or one that is not a view.
void GameLosePanelCtrl::onAddChild(const std::string&, RZArgs args) {
    GameLosePanel* view = View();
    auto* child = args.empty() ? nullptr : args[0].AsObject<RZUIBaseView>();
    if (view && child) child->Owner()->SetParent(view->Owner(), false);
}

void GameLosePanelCtrl::onShowRectADS(const std::string&, RZArgs) {
    VTADSManager::ShowBanner(VTADSManager::RectAdsID());
}

}  // namespace escape
