/*
 * Plays or stops a component's clip through the run's audio manager, and registers the audio
 * classes by name with the fields and methods that data can reach.
 */
#include "game/audio/rz_audio_source.h"

#include <mutex>

#include "engine/audio/audio_source.h"
#include "engine/core/class_registry.h"
#include "game/audio/rz_audio_manager.h"
#include "game/audio/vt_audio_ctrl.h"

namespace escape {

void RZAudioSource::Play() { RZAudioManager::SP().PlaySound(m_AudioClip, m_Loop); }

void RZAudioSource::Stop() {
    if (m_Loop) RZAudioManager::SP().StopSound(m_AudioClip);
}

void RegisterGameAudioTypes() {
    static std::once_flag once;
    // Installing the services for each run calls this again; call_once keeps the registration to
    // one per process.
    std::call_once(once, [] {
        RegisterAudioTypes();
        ClassRegistry::Global()
            .Register<RZAudioSource>("RZAudioSource")
            .Field("m_AudioClip", &RZAudioSource::m_AudioClip)
            .Field("m_Loop", &RZAudioSource::m_Loop)
            .Method("Play", &RZAudioSource::Play)
            .Method("Stop", &RZAudioSource::Stop);
        RegisterVTAudioCtrl();
    });
}

}  // namespace escape
