#pragma once
// A level laid out as a row of stages, stage 1 leftmost, one interval apart.
// The transition owns the current stage, moves the main camera onto it,
// publishes it to the level's machines through the global int
// "VTGlobalCurStage", and tells the HUD which stage buttons to show
// ("VTUI_GameUI_UpdateStageBtn") and when a switch is over
// ("VTUI_GameUI_VisbleStageBtnBox" with the switch bit).
#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace escape {

struct FsmVariable;

class VTStageTransitionBase : public Component {
public:
    static constexpr const char* kCurStageVariable = "VTGlobalCurStage";

    Ref<Camera> m_Camera;
    float m_Interval = 8.55f;
    int m_CurStage = 0;  // 0 before Init
    int m_TotalStage = 0;
    // The run's global variable, or nullptr when the globals lack it (stages still work).
    FsmVariable* m_PMCurStage = nullptr;

    // Called once by the level scene before the level's first frame. The start
    // stage is clamped to 1..totalStage (and totalStage to at least 1).
    void Init(int stage, int totalStage);
    // Moves to `stage` (clamped); returns the stage reached. The current stage
    // changes nothing; any other request, even one beyond the ends, places the
    // camera again and refreshes the buttons.
    int Transform(int stage);
    int CurStage() const { return m_CurStage; }

protected:
    virtual void init() {}
    // True when the stage buttons may be updated at once.
    virtual bool transformLogic() = 0;

    void setCurStage(int stage);
    void updateCamera();
    void updateGUIStageBtn();
    // "<class> on "<object>" in the scene "<scene>"" for log lines.
    std::string where(const char* className) const;
};

}  // namespace escape
