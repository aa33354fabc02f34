/*
 * Simulates playback by bookkeeping on the run's game time, with no sound made. Each voice stores
 * when it started and how long it played before its last pause, and IsPlaying compares that sum
 * with the clip's length.
 */
#include "engine/audio/headless_mixer.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/run.h"

namespace escape {

double HeadlessMixer::Now() {
    RunContext* run = RunContext::CurrentOrNull();
    return run ? run->GetTime().time : 0.0;
}

// Started at 10, paused at 13 and resumed at 20, a voice has played 3 + 2 = 5 seconds at time 22.
double HeadlessMixer::Played(const Voice& v) const {
    return v.paused ? v.playedBefore : v.playedBefore + (Now() - v.startedAt);
}

VoiceId HeadlessMixer::Start(const AudioClip& clip, bool loop, float volume) {
    VoiceId id = ++next_;
    voices_[id] = Voice{clip.length, loop, volume, Now()};
    return id;
}

void HeadlessMixer::Stop(VoiceId voice) { voices_.erase(voice); }

void HeadlessMixer::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    Voice& v = it->second;
    if (paused) {
        // Must run before the paused flag changes, as Played leaves out the running stretch for a
        // paused voice.
        v.playedBefore = Played(v);
    } else {
        v.startedAt = Now();
    }
    v.paused = paused;
}

void HeadlessMixer::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool HeadlessMixer::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused) return false;
    return it->second.loop || Played(it->second) < it->second.length;
}

float HeadlessMixer::VolumeOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

}  // namespace escape
