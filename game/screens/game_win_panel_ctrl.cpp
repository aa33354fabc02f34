/*
 * Turns the buttons of the win panel into level changes. created() wires the clicks; a click first
 * tells the LevelManager where to go and then asks for the panel's own removal. The rectangle
 * advert that showed() puts up is taken down in destoryed().
 */
#include "game/screens/game_win_panel_ctrl.h"

#include "engine/ui/image.h"
#include "game/ads/vt_ads_manager.h"
#include "game/level/level_manager.h"
#include "game/screens/level_end_panel_steps.h"
#include "game/ui/rz_button_scale.h"

namespace escape {

void GameWinPanelCtrl::created() {
    GameWinPanel* view = View();
    if (RZButtonScale* b = view->HomeBtn.Get()) b->onClick.AddListener([this] { Home(); });
    if (RZButtonScale* b = view->NextBtn.Get()) b->onClick.AddListener([this] { Next(); });
    if (RZButtonScale* b = view->ResetBtn.Get()) b->onClick.AddListener([this] { Replay(); });
}

void GameWinPanelCtrl::showed() {
    GameWinPanel* view = View();
    ShowLevelEndPanel(*this, view->TagImg.Get(), view->AdsBox.Get(), view->audioClip);
}

void GameWinPanelCtrl::destoryed() { VTADSManager::HideBanner(VTADSManager::RectAdsID()); }

void GameWinPanelCtrl::Home() {
    LevelManager::SP().BackLevelScene();
    // Deferred because this runs inside a click listener that captures this controller.
    DestroyPanelAtFrameEnd(m_uivo.UIID);
}

void GameWinPanelCtrl::Next() {
    LevelManager::SP().NextLevel();
    DestroyPanelAtFrameEnd(m_uivo.UIID);
}

void GameWinPanelCtrl::Replay() {
    LevelManager::SP().ResetLevel();
    DestroyPanelAtFrameEnd(m_uivo.UIID);
}

}  // namespace escape
