#pragma once
// What audio sources need of a sound device: start a clip as a voice, stop,
// pause and resume it, set its volume, and ask whether it still plays. The
// mixer in use is a per-run service: a run starts with the headless mixer and
// a backend replaces it (before anything plays) with one that makes sound.
#include <cstdint>
#include <memory>

namespace escape {

class AudioClip;

// Names one playing (or paused) clip; 0 is "no voice".
using VoiceId = uint64_t;

class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    // Starts `clip` at `volume` (0..1); 0 when it cannot be played.
    virtual VoiceId Start(const AudioClip& clip, bool loop, float volume) = 0;
    // Stops the voice; its id is not used again. Unknown ids are ignored.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // True while the voice plays (a paused voice does not play); false once
    // a one-shot voice reached its end, and for unknown ids.
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// The run's mixer.
class Mixer {
public:
    Mixer();
    ~Mixer();
    static Mixer& Current();

    MixerBackend& Backend() { return *backend_; }
    // Replaces the backend; voices started on the old one are gone.
    void SetBackend(std::unique_ptr<MixerBackend> backend);

private:
    std::unique_ptr<MixerBackend> backend_;
};

}  // namespace escape
