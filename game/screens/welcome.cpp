/*
 * Opens the scene with the banner hidden and music playing, sets the sound switch from the saved
 * flag, then turns its clicks into new volumes and a save.
 */
#include "game/screens/welcome.h"

#include "game/ads/vt_ads_manager.h"
#include "game/audio/rz_audio_manager.h"
#include "game/core/rz_execute_mgr.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_manager.h"
#include "game/ui/rz_button_toggle.h"

namespace escape {

void Welcome::OnStart() {
    VTADSManager::HideBanner(VTADSManager::BannerAdsID());
    RZAudioManager::SP().PlayMusic(kMusic);
    // IsSound holds true for muted, as OnSoundToggle stores it. Restoring it raises onValueChange
    // at most, so the onClick listener never runs for it.
    if (RZButtonToggle* toggle = m_SoundToggle.Get()) {
        toggle->SetisDisable(VTUserDataManager::SP().IsSound());
        toggle->onClick.AddListener([self = Ref<Welcome>(this)](bool muted) {
            if (Welcome* welcome = self.Get()) welcome->OnSoundToggle(muted);
        });
    }
}

void Welcome::ClickStart() { LevelManager::LoadScene(kStageScene); }

void Welcome::OnSoundToggle(bool muted) {
    auto& users = VTUserDataManager::SP();
    users.SetIsSound(muted);
    // Muted gives 0, otherwise 60, for both channels.
    const int volume = muted ? 0 : kSoundOnVolume;
    auto& audio = RZAudioManager::SP();
    audio.SetMusicVolume(volume);
    audio.SetSoundVolume(volume);
    users.SetSoundVolume(volume);
    RZExecuteMgr::SP().ExecuteHandler(VTExecuteTag::SaveUserData);
}

}  // namespace escape
