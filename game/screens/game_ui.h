#pragma once
// The HUD's view: the level's title, the tip and menu buttons, the stage
// buttons in their box and the start button some levels show. The in-level
// panels are attached under its root.
#include <memory>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "game/ui/rz_ui_base_view.h"

namespace escape {

class RZButtonScale;
class SceneObject;
class Text;

class GameUI : public RZUIBaseView {
public:
    Ref<RZButtonScale> TipBtn;
    Ref<RZButtonScale> MenuBtn;
    Ref<SceneObject> StageBtnBox;
    Ref<RZButtonScale> PushBtn;
    Ref<RZButtonScale> PreStageBtn;
    Ref<RZButtonScale> NextStageBtn;
    Ref<Text> LevelTxt;
    // The tip button's picture once this level's tip or answer is unlocked.
    std::shared_ptr<Sprite> TipLight;
};

}  // namespace escape
