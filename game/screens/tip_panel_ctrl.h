#pragma once
// The tip panel (UI id 8): the level's tip once unlocked, and the unlocks of
// the tip and then of the answer through a rewarded video (AdsUtils). The
// unlocks go into the player's progress at once.
#include <string>

#include "game/core/rz_arg.h"
#include "game/screens/tip_panel.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class TipPanelCtrl : public RZUICtrlTemplate<TipPanel> {
public:
    explicit TipPanelCtrl(RZUIVo uivo) : RZUICtrlTemplate(std::move(uivo)) {}

    // The buttons' steps.
    void GetTip();
    void GetAnswer();
    void ShowAnswer();

protected:
    void created() override;
    void showed() override;

private:
    void updateTip(bool isTip, int answerID);
    void updateAnswer(bool isAnswer);
    void onTipVideo(const std::string& tag, RZArgs args);
    void onAnswerVideo(const std::string& tag, RZArgs args);
};

}  // namespace escape
