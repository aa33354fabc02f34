#pragma once
// The component on a root object of every level scene. On creation it shows
// the HUD; before the first frame it sets up the stage transition, shows the
// first-run guide once per installation and asks for the banner and an
// interstitial advert; it turns "ChangeStage" into stage moves (levels of
// more than one stage only) and clears the scene one frame after "GameOver".
// Its destruction destroys the HUD.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/rz_arg.h"

namespace escape {

class VTStageTransitionBase;

class LevelScene : public Component {
public:
    // Serialised: the number of stages, and the stage shown first (1-based).
    int m_TotalStage = 1;
    int m_CurStage = 1;
    // The transition on this object (a VTStageTransitionDefault is added when there is none).
    Ref<VTStageTransitionBase> m_Transition;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void onChangeStage(const std::string& tag, RZArgs args);
    void onGameOver(const std::string& tag, RZArgs args);
    Routine clearScene();
    // "LevelScene on "<object>" in the scene "<scene>"" for log lines.
    std::string where() const;

    bool m_clearing = false;
};

}  // namespace escape
