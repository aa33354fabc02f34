#pragma once
// The mixer on SDL2_mixer: each voice plays on a channel of its own (more
// channels are made when all are busy), with its own volume and looping.
// Decoded sounds are kept per file for the life of the mixer.
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace escape {

class SdlMixer : public MixerBackend {
public:
    // Opens the audio device; nullptr (with the reason in `error`) when there is none.
    static std::unique_ptr<SdlMixer> Open(std::string& error);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    SdlMixer() = default;
    Mix_Chunk* Chunk(const std::filesystem::path& file);
    // The channel the voice still owns, or -1.
    int ChannelOf(VoiceId voice) const;

    std::map<std::filesystem::path, Mix_Chunk*> chunks_;
    std::map<VoiceId, int> channels_;   // voice -> channel
    std::vector<VoiceId> owners_;       // channel -> the voice started on it last
    // Paused voices, kept here: SDL_mixer marks a pause with the tick count,
    // which reads as "not paused" in the first millisecond after start-up.
    std::set<VoiceId> paused_;
    VoiceId next_ = 0;
};

}  // namespace escape
