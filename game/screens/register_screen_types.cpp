/*
 * Enters the views used during a level in the global ClassRegistry: the HUD, the win and lose
 * panels, and the tip and answer panels. Each entry names RZUIBaseView as its base and maps
 * strings to the references that the view's template fills in. The entries are made once, after
 * the shared UI and widget types.
 */
#include "game/screens/register_screen_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/answer_panel.h"
#include "game/screens/game_lose_panel.h"
#include "game/screens/game_ui.h"
#include "game/screens/game_win_panel.h"
#include "game/screens/tip_panel.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_ui_types.h"
#include "game/ui/rz_widget_types.h"

namespace escape {

void RegisterScreenTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        // RegisterMenuScreenTypes makes these two calls as well, so both functions have to stand
        // being called more than once in a run.
        RegisterGameUiTypes();
        RegisterRZWidgetTypes();
        auto& r = ClassRegistry::Global();
        r.Register<GameUI>("GameUI")
            .Base<RZUIBaseView>()
            .Field("TipBtn", &GameUI::TipBtn)
            .Field("MenuBtn", &GameUI::MenuBtn)
            .Field("StageBtnBox", &GameUI::StageBtnBox)
            .Field("PushBtn", &GameUI::PushBtn)
            .Field("PreStageBtn", &GameUI::PreStageBtn)
            .Field("NextStageBtn", &GameUI::NextStageBtn)
            .Field("LevelTxt", &GameUI::LevelTxt)
            .Field("TipLight", &GameUI::TipLight);
        // GameWinPanelCtrl::showed() hands TagImg, AdsBox and audioClip to ShowLevelEndPanel. A
        // null picture or clip is skipped there, and a null box leaves the advert at the default
        // Vec3 position.
        r.Register<GameWinPanel>("GameWinPanel")
            .Base<RZUIBaseView>()
            .Field("HomeBtn", &GameWinPanel::HomeBtn)
            .Field("NextBtn", &GameWinPanel::NextBtn)
            .Field("ResetBtn", &GameWinPanel::ResetBtn)
            .Field("AdsBox", &GameWinPanel::AdsBox)
            .Field("TagImg", &GameWinPanel::TagImg)
            .Field("audioClip", &GameWinPanel::audioClip);
        r.Register<GameLosePanel>("GameLosePanel")
            .Base<RZUIBaseView>()
            .Field("HomeBtn", &GameLosePanel::HomeBtn)
            .Field("ResetBtn", &GameLosePanel::ResetBtn)
            .Field("TipBtn", &GameLosePanel::TipBtn)
            .Field("AdsBox", &GameLosePanel::AdsBox)
            .Field("TagImg", &GameLosePanel::TagImg)
            .Field("audioClip", &GameLosePanel::audioClip);
        // CloseView is given as the base class's member pointer, yet a call through it reaches
        // TipPanel's override, since a pointer to a virtual method dispatches on the object's real
        // type. ShowRectADS is therefore raised on this path too.
        r.Register<TipPanel>("TipPanel")
            .Base<RZUIBaseView>()
            .Field("box", &TipPanel::box)
            .Field("tipBox", &TipPanel::tipBox)
            .Field("tipTxt", &TipPanel::tipTxt)
            .Field("getTipBtn", &TipPanel::getTipBtn)
            .Field("getAnswerBtn", &TipPanel::getAnswerBtn)
            .Field("showAnswerBtn", &TipPanel::showAnswerBtn)
            .Method("CloseView", &RZUIBaseView::CloseView);
        // The strings follow each member's own spelling: Box here, but box in TipPanel.
        r.Register<AnswerPanel>("AnswerPanel")
            .Base<RZUIBaseView>()
            .Field("Box", &AnswerPanel::Box)
            .Field("TipImg", &AnswerPanel::TipImg)
            .Field("TipText", &AnswerPanel::TipText)
            .Field("NextBtn", &AnswerPanel::NextBtn)
            .Field("PreBtn", &AnswerPanel::PreBtn)
            .Method("CloseView", &RZUIBaseView::CloseView);
    });
}

}  // namespace escape
