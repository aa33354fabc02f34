#pragma once
// The settings panel's controller (UI id 7). The slider sets the music volume
// and the progress's volume (0 mutes); the progress is saved when the panel
// is hidden or destroyed after the slider moved, never for a mere look.
#include <cstdint>

#include "game/screens/set_up_panel.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class SetUpPanelCtrl : public RZUICtrlTemplate<SetUpPanel> {
public:
    using RZUICtrlTemplate::RZUICtrlTemplate;

    bool m_soundDirty = false;
    int32_t m_volume = 0;

    // The buttons' and the slider's steps.
    void OnSliderChange(float v);
    void ClickReplay();
    void ClickHome();
    void ClickHelp();
    void ClickAnswer();

protected:
    void created() override;
    void showed() override;
    void hided() override;
    void destoryed() override;

private:
    void saveIfDirty();
};

}  // namespace escape
