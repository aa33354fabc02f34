#pragma once
// The pop-up that presents a newly picked-up (or combined) item; its OK
// button puts the item into the bag ("BagAddItem") and closes the panel.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/ui/rz_ui_base_view.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class Button;
class Image;

class BagItemPanel : public RZUIBaseView {
public:
    Ref<Transform> box;
    Ref<Image> itemImg;
    Ref<Button> okBtn;
    std::shared_ptr<AudioClip> audioClip;

    // A panel without a parent goes under the HUD ("VTUI_GameUI_AddChild"),
    // or onto the UI canvas when no HUD takes it.
    void Show() override;
};

class BagItemPanelCtrl : public RZUICtrlTemplate<BagItemPanel> {
public:
    using RZUICtrlTemplate::RZUICtrlTemplate;
    // The OK button's step.
    void OK();

protected:
    void created() override;
    void showed() override;
};

}  // namespace escape
