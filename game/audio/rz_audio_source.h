#pragma once
// A component that plays one configured clip through the audio manager, for
// buttons and animation events set up in the scenes.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace escape {

class RZAudioSource : public Component {
public:
    std::shared_ptr<AudioClip> m_AudioClip;
    bool m_Loop = false;

    void Play();
    // Stops the clip when it loops (one-shot sounds play to their end).
    void Stop();
};

}  // namespace escape
