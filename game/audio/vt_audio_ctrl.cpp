/*
 * Plays clips for a scene object through the shared manager and records the loops it started in
 * m_loops. The entry points lead to playSound, directly or after a delay in a routine, and the
 * path versions load the clip first. Stopping goes to the manager, which finds a loop by clip
 * name, and the clip is then dropped from m_loops.
 */
#include "game/audio/vt_audio_ctrl.h"

#include <algorithm>

#include "engine/core/class_registry.h"
#include "engine/core/run.h"
#include "game/audio/rz_audio_manager.h"

namespace escape {

namespace {
constexpr float kAtOnce = 0.00001f;

std::shared_ptr<AudioClip> ClipAt(const std::string& path) {
    // An empty path gives a null clip, which the manager ignores.
    return path.empty() ? nullptr : RunContext::Current().GetResources().Load<AudioClip>(path);
}
}  // namespace

void VTAudioCtrl::OnCreate() { m_loops.reserve(2); }

void VTAudioCtrl::playSound(const std::shared_ptr<AudioClip>& audioClip, bool loop) {
    if (loop && std::find(m_loops.begin(), m_loops.end(), audioClip) != m_loops.end()) return;
    RZAudioManager::SP().PlaySound(audioClip, loop);
    if (loop) m_loops.push_back(audioClip);
}

// The clip is taken by value because the routine outlives the caller's arguments while it waits.
Routine VTAudioCtrl::delayPlaySound(std::shared_ptr<AudioClip> audioClip, bool loop, float time) {
    co_await WaitSeconds(time);
    playSound(audioClip, loop);
}

void VTAudioCtrl::PlaySoundFSMAction(std::shared_ptr<AudioClip> audioClip, float delayTime, bool loop) {
    // A delay of 0 plays within this call; 0.5 starts a routine that waits half a second.
    if (delayTime <= kAtOnce)
        playSound(audioClip, loop);
    else
        StartRoutine(delayPlaySound(std::move(audioClip), loop, delayTime), "delayPlaySound");
}

void VTAudioCtrl::PlaySound(std::shared_ptr<AudioClip> audioClip) { playSound(audioClip, false); }

void VTAudioCtrl::PlayLoopSound(std::shared_ptr<AudioClip> audioClip) { playSound(audioClip, true); }

void VTAudioCtrl::StopLoopSound(std::shared_ptr<AudioClip> audioClip) {
    // Without a manager nothing plays; making one just to stop nothing is pointless.
    if (RZAudioManager* manager = RZAudioManager::Find()) manager->StopSound(audioClip);
    // Forgotten even without a manager, so a later PlayLoopSound is not refused as a duplicate.
    std::erase(m_loops, audioClip);
}

void VTAudioCtrl::PlaySoundAt(std::string path) { PlaySound(ClipAt(path)); }
void VTAudioCtrl::PlayLoopSoundAt(std::string path) { PlayLoopSound(ClipAt(path)); }
void VTAudioCtrl::StopLoopSoundAt(std::string path) { StopLoopSound(ClipAt(path)); }

void VTAudioCtrl::OnDisable() {
    if (RZAudioManager* manager = RZAudioManager::Find()) {
        for (auto it = m_loops.rbegin(); it != m_loops.rend(); ++it) manager->StopSound(*it);
    }
    // Cleared so that the same loops can be started again after the object was disabled.
    m_loops.clear();
}

void RegisterVTAudioCtrl() {
    ClassRegistry::Global()
        .Register<VTAudioCtrl>("VTAudioCtrl")
        .Method("PlaySound", &VTAudioCtrl::PlaySoundAt)
        .Method("PlayLoopSound", &VTAudioCtrl::PlayLoopSoundAt)
        .Method("StopLoopSound", &VTAudioCtrl::StopLoopSoundAt);
}

}  // namespace escape
