#pragma once
// Small game-layer helpers: the stage-button box's hiding bits, the UI layer
// dragged items are shown under, switching a machine's state whether or not
// it has started, and the game's language code.
#include <string>

#include "engine/core/transform.h"

namespace escape {

class StateMachine;

class VTHelpUtils {
public:
    // A set bit hides the HUD's stage-button box for that reason.
    static constexpr int StageVisbleBox_Switch_Mask = 1;  // a stage switch is in progress
    static constexpr int StageVisbleBox_Camera_Mask = 2;  // a level's machine asked to hide it

    // The run's UI transform under which dragged items are shown (set by the HUD).
    static Transform* ItemDragLayer();
    static void SetItemDragLayer(Transform* layer);

    // A running machine switches at once; one not yet initialised starts there instead.
    static void ChangeFSMState(StateMachine* component, const std::string& stateName);

    // "zh-cn", "zh-hk", "jp", "ko" or "en", from the run's system language on every read.
    static std::string SystemLanguage();
};

}  // namespace escape
