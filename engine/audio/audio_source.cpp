/*
 * Plays a clip as a voice on the run's current mixer backend and remembers the voice together with
 * the backend that issued it. Volume, mute, pause and stop reach the voice through LiveBackend,
 * which gives null when there is no voice, no run or a different backend; the setters then just
 * store their value for the next Play.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/core/run.h"

namespace escape {

MixerBackend* AudioSource::LiveBackend() const {
    if (voice_ == 0 || !backend_) return nullptr;
    // A backend replaced since the voice started no longer knows it.
    RunContext* run = RunContext::CurrentOrNull();
    if (!run) return nullptr;
    MixerBackend* current = &Mixer::Current().Backend();
    // The remembered pointer is compared but not followed, since its backend may be gone.
    return current == backend_ ? current : nullptr;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (MixerBackend* b = LiveBackend()) b->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (MixerBackend* b = LiveBackend()) b->SetVolume(voice_, EffectiveVolume());
}

bool AudioSource::isPlaying() const {
    MixerBackend* b = LiveBackend();
    return b && b->IsPlaying(voice_);
}

void AudioSource::Play() {
    // Ends the old voice first; once voice_ is overwritten it could no longer be stopped.
    Stop();
    if (!clip_) return;
    MixerBackend& backend = Mixer::Current().Backend();
    voice_ = backend.Start(*clip_, loop_, EffectiveVolume());
    // A refused start returns 0, and the source then counts as not playing.
    backend_ = voice_ ? &backend : nullptr;
    paused_ = false;
}

void AudioSource::Stop() {
    if (MixerBackend* b = LiveBackend()) b->Stop(voice_);
    // Cleared even without a live backend, so a stale id is dropped.
    voice_ = 0;
    backend_ = nullptr;
    paused_ = false;
}

void AudioSource::Pause() {
    if (MixerBackend* b = LiveBackend()) {
        b->SetPaused(voice_, true);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (MixerBackend* b = LiveBackend()) {
        b->SetPaused(voice_, false);
        paused_ = false;
    }
}

void AudioSource::OnEnable() {
    // Runs at each enabling, so a source switched off and on starts its clip from the beginning.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::RegisterClass() {
    ClassRegistry::Global()
        .Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("loop", &AudioSource::loop_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Field("volume", &AudioSource::volume_)
        .Field("mute", &AudioSource::mute_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

void RegisterAudioTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Resources::RegisterLoader<AudioClip>(LoadAudioClip, "audioClip");
        AudioSource::RegisterClass();
    });
}

}  // namespace escape
