/*
 * Plays audio clips through SDL_mixer and hands out voice numbers in place of its channels. Open
 * tries the sound drivers in turn until one works, then sizes the table of channel owners. Start
 * decodes a clip through Chunk, finds a channel and records the link both ways, in channels_ and
 * owners_. The other calls go through ChannelOf, which checks both records, so an old voice number
 * cannot touch a channel that has passed to a newer voice.
 */
#include "engine/backend/sdl/sdl_mixer.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/backend/sdl/sound_drivers.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace escape {

namespace {
constexpr int kFirstChannels = 16;
// Maps 0..1 to SDL_mixer's 0..128, so 0.5 becomes 64.
int MixVolume(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }
}  // namespace

namespace {

// Starts SDL's audio on one driver (nullptr: SDL's own choice) and opens the mixer on it.
bool OpenOn(const char* driver, std::string& error) {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is taken before the clean-up calls, and the subsystem is shut down again so
        // that the next driver starts afresh.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string& error) {
    std::vector<std::string> offered;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) offered.emplace_back(SDL_GetAudioDriver(i));
    std::vector<std::string> drivers = SoundDriversToTry(offered, ThisMachine());
    if (drivers.empty()) {
        error = "no sound server or sound card found";
        return nullptr;
    }
    bool open = false;
    for (const std::string& driver : drivers) {
        std::string why;
        // With a single candidate and SDL_AUDIODRIVER set, no hint is given and SDL reads the
        // variable itself.
        open = OpenOn(drivers.size() == 1 && std::getenv("SDL_AUDIODRIVER") ? nullptr : driver.c_str(), why);
        if (open) break;
        // Reasons add up as "first: why; second: why", and are cleared again if a later driver
        // opens.
        error += (error.empty() ? "" : "; ") + driver + ": " + why;
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!open) return nullptr;
    error.clear();
    std::unique_ptr<SdlMixer> mixer(new SdlMixer());
    // The index is the channel number and 0 means no owner, which works because voice numbers
    // start at 1.
    mixer->owners_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return mixer;
}

SdlMixer::~SdlMixer() {
    // Playback stops before the chunks are freed, since the channels read their samples from them.
    // The rest is closed in the reverse order of OpenOn.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixer::Chunk(const std::filesystem::path& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Error("audio: cannot decode " + file.string() + ": " + Mix_GetError());
    chunks_.emplace(file, chunk);  // failures too, so each is logged once
    return chunk;
}

int SdlMixer::ChannelOf(VoiceId voice) const {
    auto it = channels_.find(voice);
    if (it == channels_.end()) return -1;
    int channel = it->second;
    // A channel that finished may have been given to a newer voice since.
    return owners_[static_cast<size_t>(channel)] == voice ? channel : -1;
}

VoiceId SdlMixer::Start(const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = Chunk(clip.file);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Paused voices keep their channels busy as well. The count doubles, 16 to 32 to 64, and
    // owners_ grows with it so that each channel keeps a slot.
    if (channel < 0) {
        // Every channel is busy: make more and try again.
        owners_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owners_.size()) * 2)), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Error("audio: cannot play " + clip.file.string() + ": " + Mix_GetError());
        return 0;
    }
    // A channel keeps the volume of its last voice, so it is set anew on each start.
    Mix_Volume(channel, MixVolume(volume));
    VoiceId voice = ++next_;
    // Drop records of voices whose channel this was.
    if (VoiceId old = owners_[static_cast<size_t>(channel)]) {
        channels_.erase(old);
        paused_.erase(old);
    }
    owners_[static_cast<size_t>(channel)] = voice;
    channels_[voice] = channel;
    return voice;
}

void SdlMixer::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        // Clearing the owner tells Start that this channel has no old voice to clean up after.
        owners_[static_cast<size_t>(channel)] = 0;
    }
    channels_.erase(voice);
    paused_.erase(voice);
}

void SdlMixer::SetPaused(VoiceId voice, bool paused) {
    int channel = ChannelOf(voice);
    // A voice that has lost its channel is ignored, so its number does not collect in paused_.
    if (channel < 0) return;
    if (paused) {
        Mix_Pause(channel);
        paused_.insert(voice);
    } else {
        Mix_Resume(channel);
        paused_.erase(voice);
    }
}

void SdlMixer::SetVolume(VoiceId voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlMixer::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    // Mix_Playing also counts a paused channel as playing, hence the extra look in paused_. A
    // voice that has run out still owns its channel until reuse, and Mix_Playing reports that one
    // as stopped.
    return channel >= 0 && Mix_Playing(channel) && !paused_.count(voice);
}

}  // namespace escape
