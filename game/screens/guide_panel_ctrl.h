#pragma once
// The guide (UI id 9), shown on the first level start and from the settings'
// help button. Its content and its close control are in its template.
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class GuidePanel : public RZUIBaseView {};

class GuidePanelCtrl : public RZUICtrlTemplate<GuidePanel> {
public:
    using RZUICtrlTemplate::RZUICtrlTemplate;
};

}  // namespace escape
