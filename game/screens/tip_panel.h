#pragma once
// The tip panel's view: the animated body, the tip text in its box and the
// buttons that unlock the tip, unlock the answer and show the answer.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/ui/rz_ui_base_view.h"

namespace escape {

class RZButtonScale;
class SceneObject;
class Text;

class TipPanel : public RZUIBaseView {
public:
    Ref<Transform> box;
    Ref<SceneObject> tipBox;
    Ref<Text> tipTxt;
    Ref<RZButtonScale> getTipBtn;
    Ref<RZButtonScale> getAnswerBtn;
    Ref<RZButtonScale> showAnswerBtn;

    void Show() override;
    // Asks the lose panel to show its rectangle advert again, then closes.
    void CloseView() override;
};

}  // namespace escape
