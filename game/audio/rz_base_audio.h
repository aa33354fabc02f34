#pragma once
// One playing music or sound of the audio manager: it owns one audio source
// component on the manager's root object, destroyed with the entry.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core_fwd.h"
#include "engine/core/object.h"

namespace escape {

class RZBaseAudio {
public:
    RZBaseAudio* Next = nullptr;
    RZBaseAudio* Prev = nullptr;

    const std::string& File() const { return m_file; }
    const std::string& Name() const { return m_name; }
    float Volume() const;
    void SetVolume(float volume);
    // True when a looping sound was marked, or when the source no longer plays.
    bool IsDelete() const;
    void SetIsDelete(bool value) { m_isDelete = value; }
    AudioSource* Source() const { return m_AudioSource.Get(); }
    bool IsPlaying() const;

    // Entries whose sources go on `root`.
    static std::unique_ptr<RZBaseAudio> CreateBGMusic(SceneObject* root, const std::string& file);
    static void ChangeBGMusic(RZBaseAudio& sound, SceneObject* root, const std::string& file);
    static std::unique_ptr<RZBaseAudio> CreateBGSound(SceneObject* root, const std::string& file, bool loop,
                                                      bool playOnAwake);
    static std::unique_ptr<RZBaseAudio> CreateBGSound(SceneObject* root, std::shared_ptr<AudioClip> audioClip,
                                                      const std::string& file, bool loop, bool playOnAwake);

    void Init(SceneObject* root, const std::string& file, bool loop, bool playOnAwake);
    void Init(SceneObject* root, std::shared_ptr<AudioClip> audioClip, const std::string& file, bool loop,
              bool playOnAwake);
    void Play();
    void Stop();
    // Stops and destroys the source and unlinks the entry's fields.
    void Destroy();

private:
    Ref<AudioSource> m_AudioSource;
    std::shared_ptr<AudioClip> m_asset;  // loaded from the store; null when the clip was given
    std::string m_file;
    std::string m_name;
    bool m_isDelete = false;
};

}  // namespace escape
