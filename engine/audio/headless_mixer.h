#pragma once
// A mixer without a device: a voice "plays" for its clip's length of game
// time (looping voices until stopped), so code that cleans up finished
// sounds behaves as it does on a device. A clip of unknown length ends at once.
#include <unordered_map>

#include "engine/audio/mixer.h"

namespace escape {

class HeadlessMixer : public MixerBackend {
public:
    VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    // For tests: the volume a voice was given last, or -1 for unknown voices.
    float VolumeOf(VoiceId voice) const;
    size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        double length;
        bool loop;
        float volume;
        double startedAt;   // game time at which the unpaused play began
        double playedBefore = 0;  // seconds played before the last pause
        bool paused = false;
    };
    static double Now();
    double Played(const Voice& v) const;

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
};

}  // namespace escape
