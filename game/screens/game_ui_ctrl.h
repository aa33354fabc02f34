#pragma once
// The in-level HUD (UI id 1): one view per played level, shown by the level
// scene and destroyed with it. It turns its buttons into stage changes and
// screen requests, follows the stage transition's button states, lights the
// tip button once something of the level is unlocked, shows a level's start
// button on request, takes the in-level panels as children and publishes its
// root as the layer dragged items are drawn on.
#include <cstdint>
#include <string>

#include "game/core/rz_arg.h"
#include "game/screens/game_ui.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class GameUICtrl : public RZUICtrlTemplate<GameUI> {
public:
    explicit GameUICtrl(RZUIVo uivo) : RZUICtrlTemplate(std::move(uivo)) {}
    ~GameUICtrl() override;

    // Reasons to hide the stage-button box (VTHelpUtils' mask bits); 0 shows it.
    int32_t m_VisbleTag = 0;

    // The buttons' steps.
    void NextStage();
    void PreStage();
    void OpenTip();
    void OpenMenu();
    void Push();

    // Sets (not visible) or clears (visible) the bits and shows the box only when none is left.
    void VisbleStageBtnBox(bool visible, int32_t mask);
    void UpdateTipBtn();

protected:
    void created() override;
    void destoryed() override;

private:
    void onUpdateStageBtn(const std::string& tag, RZArgs args);
    void onUpdateTipBtn(const std::string& tag, RZArgs args);
    void onVisbleStageBtnBox(const std::string& tag, RZArgs args);
    void onAddChild(const std::string& tag, RZArgs args);
    void onGameTouchBan(const std::string& tag, RZArgs args);
    void onShowStartBtn(const std::string& tag, RZArgs args);
    void onHideStartBtn(const std::string& tag, RZArgs args);
    void hideStartBtn();
    void changeStage(int step);
};

}  // namespace escape
