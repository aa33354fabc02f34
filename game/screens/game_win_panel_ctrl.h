#pragma once
// The win panel (UI id 3, over the finished level): next level, replay and
// home; it places the rectangle advert in its box and closes itself one
// frame after the player picks.
#include "game/screens/game_win_panel.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class GameWinPanelCtrl : public RZUICtrlTemplate<GameWinPanel> {
public:
    explicit GameWinPanelCtrl(RZUIVo uivo) : RZUICtrlTemplate(std::move(uivo)) {}

    void Home();
    void Next();
    void Replay();

protected:
    void created() override;
    void showed() override;
    void destoryed() override;
};

}  // namespace escape
