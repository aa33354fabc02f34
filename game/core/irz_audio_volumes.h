#pragma once
// The audio volumes as the player's settings set them, for layers that must
// not depend on the audio layer (the user data). Implemented by game/audio and
// registered per run (RZRunServices). Volumes are percentages (0 silent, 100 full).
#include <cstdint>

namespace escape {

class IRZAudioVolumes {
public:
    virtual ~IRZAudioVolumes() = default;
    virtual void SetMusicVolume(int32_t percent) = 0;
    virtual void SetSoundVolume(int32_t percent) = 0;
};

}  // namespace escape
