/*
 * Forwards the director's and the settings' audio calls to the run's manager. The per-frame update
 * uses Find, so it does nothing before a manager exists, while the volume setters use SP and
 * create one if needed.
 */
#include "game/audio/rz_audio_services.h"

#include <memory>

#include "engine/core/run.h"
#include "game/audio/rz_audio_manager.h"
#include "game/core/rz_run_services.h"

namespace escape {

void RZAudioServices::CreateAudioManager(SceneObject& host) { RZAudioManager::Create(&host); }

void RZAudioServices::UpdateAudioManager() {
    if (RZAudioManager* manager = RZAudioManager::Find()) manager->Update();
}

void RZAudioServices::SetMusicVolume(int32_t percent) { RZAudioManager::SP().SetMusicVolume(percent); }

void RZAudioServices::SetSoundVolume(int32_t percent) { RZAudioManager::SP().SetSoundVolume(percent); }

void InstallGameAudioServices(RunContext& run) {
    RegisterGameAudioTypes();
    auto services = std::make_shared<RZAudioServices>();
    RZRunServices::Provide<IRZDirectorAudio>(run, services);
    RZRunServices::Provide<IRZAudioVolumes>(run, services);
}

}  // namespace escape
