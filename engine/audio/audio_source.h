#pragma once
// A component that plays one clip through the run's mixer: clip, loop,
// play-on-creation, volume, mute, and play, stop, pause. A source with
// playOnAwake starts its clip whenever it is enabled; disabling or destroying
// the source stops it.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace escape {

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Takes effect at the next Play().
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    float volume() const { return volume_; }
    // 0..1; applies to a playing clip at once.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    bool isPlaying() const;
    bool isPaused() const { return voice_ != 0 && paused_; }
    // Starts the clip from its beginning (a playing clip restarts).
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterClass();

private:
    MixerBackend* LiveBackend() const;
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1;
    bool mute_ = false;

    VoiceId voice_ = 0;
    MixerBackend* backend_ = nullptr;  // the backend that owns voice_
    bool paused_ = false;
};

// Registers the clip loader and the AudioSource class (idempotent).
void RegisterAudioTypes();

}  // namespace escape
