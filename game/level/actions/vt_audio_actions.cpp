/*
 * Starts and stops sounds for level machines. VTAudioPlay finds or adds a controller on the
 * machine's object and keeps it, so that OnExit can stop the loop through the same one.
 */
#include "game/level/actions/vt_audio_actions.h"

#include "game/audio/rz_audio_manager.h"

namespace escape {

void VTAudioPlay::OnEnter() {
    VTAudioCtrl* ctrl = m_VTAudioCtrl.Get();
    if (!ctrl && Owner()) {
        ctrl = Owner()->GetComponent<VTAudioCtrl>();
        if (!ctrl) ctrl = Owner()->AddComponent<VTAudioCtrl>();
        m_VTAudioCtrl = ctrl;
    }
    if (ctrl) ctrl->PlaySoundFSMAction(Get(audioClip), Get(delayTime), Get(isLoop));
    Finish();
}

void VTAudioPlay::OnExit() {
    // A sound played once is left alone on exit; both flags must be true.
    if (!Get(isLoop) || !Get(stopOnExit)) return;
    if (VTAudioCtrl* ctrl = m_VTAudioCtrl.Get()) ctrl->StopLoopSound(Get(audioClip));
}

void VTAudioStop::OnEnter() {
    if (RZAudioManager* manager = RZAudioManager::Find()) manager->StopSound(Get(audioClip));
    Finish();
}

}  // namespace escape
