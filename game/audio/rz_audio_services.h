#pragma once
// The audio layer's part in a run: the director's audio side (the manager on
// the host object, its per-frame clean-up) and the volumes the user data sets.
#include "engine/core/core_fwd.h"

#include "game/core/irz_audio_volumes.h"
#include "game/core/irz_director_services.h"

namespace escape {

class RZAudioServices final : public IRZDirectorAudio, public IRZAudioVolumes {
public:
    void CreateAudioManager(SceneObject& host) override;
    void UpdateAudioManager() override;
    // On the run's manager, made as RZAudioManager::SP() makes it when there is none yet.
    void SetMusicVolume(int32_t percent) override;
    void SetSoundVolume(int32_t percent) override;
};

// Registers the audio classes (once per process) and gives `run` one
// RZAudioServices behind both interfaces; call it for every run that plays sound.
void InstallGameAudioServices(RunContext& run);

}  // namespace escape
