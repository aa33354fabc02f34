#pragma once
// The answer panel's view: the animated body, the page's picture and text,
// and the page buttons.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "game/ui/rz_ui_base_view.h"

namespace escape {

class Image;
class RZButtonScale;
class Text;

class AnswerPanel : public RZUIBaseView {
public:
    Ref<Transform> Box;
    Ref<Image> TipImg;
    Ref<Text> TipText;
    Ref<RZButtonScale> NextBtn;
    Ref<RZButtonScale> PreBtn;

    void Show() override;
};

}  // namespace escape
