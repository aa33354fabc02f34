#pragma once
// The lose panel (UI id 4, over the finished level): replay, home and the
// tip panel, which then lives under this panel (the HUD is gone by then);
// the rectangle advert is hidden while the tip panel is open.
#include <string>

#include "game/core/rz_arg.h"
#include "game/screens/game_lose_panel.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class GameLosePanelCtrl : public RZUICtrlTemplate<GameLosePanel> {
public:
    explicit GameLosePanelCtrl(RZUIVo uivo) : RZUICtrlTemplate(std::move(uivo)) {}
    ~GameLosePanelCtrl() override;

    void Home();
    void Replay();
    void Tip();

protected:
    void created() override;
    void showed() override;
    void destoryed() override;

private:
    void onAddChild(const std::string& tag, RZArgs args);
    void onShowRectADS(const std::string& tag, RZArgs args);
};

}  // namespace escape
