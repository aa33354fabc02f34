#pragma once
// Sounds for level machines, through the audio controller on the machine's
// object (VTAudioPlay) or straight through the audio manager (VTAudioStop).
#include <memory>

#include "engine/audio/audio_clip.h"
#include "game/audio/vt_audio_ctrl.h"
#include "game/level/actions/vt_action.h"

namespace escape {

// Plays audioClip, at once or after delayTime, once or looping; a loop may
// stop when the state is left (stopOnExit). The parameters are set in the scenes.
class VTAudioPlay : public VTAction {
public:
    FsmResource<AudioClip> audioClip;
    FsmBool isLoop;
    FsmFloat delayTime;
    FsmBool stopOnExit;

    void OnEnter() override;
    void OnExit() override;

    VTAudioCtrl* AudioCtrl() const { return m_VTAudioCtrl.Get(); }

private:
    Ref<VTAudioCtrl> m_VTAudioCtrl;
};

// Stops the looping audioClip through the audio manager; no controller's list changes.
class VTAudioStop : public VTAction {
public:
    FsmResource<AudioClip> audioClip;
    void OnEnter() override;
};

}  // namespace escape
