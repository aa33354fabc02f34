#pragma once
// The welcome scene's component: the start button goes on to the level
// select, the sound switch mutes or restores the music and the effects and
// keeps the choice in the player's progress. The back button needs nothing
// here: the plug-in's exit takes it in every scene.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace escape {

class RZButtonToggle;

class Welcome : public Component {
public:
    static constexpr const char* kStageScene = "StageScene";
    static constexpr const char* kMusic = "Bgm/bgm";
    // The volume the switch restores: the first run's volume.
    static constexpr int kSoundOnVolume = 60;

    Ref<RZButtonToggle> m_SoundToggle;

    void OnStart() override;
    // Bound to the start button in the scene.
    void ClickStart();
    // The switch's new state: true means muted.
    void OnSoundToggle(bool muted);
};

}  // namespace escape
