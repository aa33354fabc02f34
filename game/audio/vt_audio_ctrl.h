#pragma once
// The game's sound control on a scene object: plays clips through the audio
// manager, at once or after a delay, and remembers the looping clips it
// started, so it never starts one twice and stops them all when its object is
// disabled (a stage or level left).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace escape {

class VTAudioCtrl : public Component {
public:
    // The looping clips this controller started and has not stopped.
    std::vector<std::shared_ptr<AudioClip>> m_loops;

    // The state action's entry point: plays at once when delayTime <= 0.00001,
    // else after delayTime seconds unless the object is disabled first.
    void PlaySoundFSMAction(std::shared_ptr<AudioClip> audioClip, float delayTime, bool loop);
    void PlaySound(std::shared_ptr<AudioClip> audioClip);
    void PlayLoopSound(std::shared_ptr<AudioClip> audioClip);
    void StopLoopSound(std::shared_ptr<AudioClip> audioClip);

    // For buttons and animation events, which name the clip by its resource path.
    void PlaySoundAt(std::string path);
    void PlayLoopSoundAt(std::string path);
    void StopLoopSoundAt(std::string path);

    void OnCreate() override;
    void OnDisable() override;

private:
    void playSound(const std::shared_ptr<AudioClip>& audioClip, bool loop);
    Routine delayPlaySound(std::shared_ptr<AudioClip> audioClip, bool loop, float time);
};

// Registers VTAudioCtrl with its data-callable methods (RegisterGameAudioTypes calls it).
void RegisterVTAudioCtrl();

}  // namespace escape
