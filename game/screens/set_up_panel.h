#pragma once
// The in-level settings panel's view (UI id 7): the sound volume slider with
// its mute indicator, replay, home, help and answer buttons in a frame that
// scales in. It goes under the HUD when first shown.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/ui/rz_ui_base_view.h"

namespace escape {

class RZButtonScale;
class RZButtonToggle;
class Slider;

class SetUpPanel : public RZUIBaseView {
public:
    Ref<Transform> Box;
    Ref<RZButtonScale> RateBtn;
    Ref<RZButtonToggle> SoundToggle;
    Ref<Slider> SoundSlider;
    Ref<RZButtonScale> ReplayBtn;
    Ref<RZButtonScale> HomeBtn;
    Ref<RZButtonScale> HelpBtn;
    Ref<RZButtonScale> AnswerBtn;

    // A panel without a parent goes under the HUD ("VTUI_GameUI_AddChild"),
    // or onto the UI canvas when no HUD takes it.
    void Show() override;
};

}  // namespace escape
