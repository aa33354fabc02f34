#pragma once
// Background music and sound effects. At most one music; looping sounds are
// kept in a table by file name so each plays once and can be stopped;
// one-shot sounds play to their end and are cleaned up by Update(), which the
// director calls once per frame. All sources sit on the root object (the
// director's persistent host), so they play on across scene changes.
// Volumes are percentages (0 silent, 100 full).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"  // AudioRoot() reads the Ref
#include "game/audio/rz_base_audio.h"

namespace escape {

class RZAudioManager {
public:
    explicit RZAudioManager(SceneObject* root);
    ~RZAudioManager();
    RZAudioManager(const RZAudioManager&) = delete;
    RZAudioManager& operator=(const RZAudioManager&) = delete;

    // The run's manager. The director creates it on its host object at
    // start-up; read before that, it is created on the director's host if
    // there is one, else on a hidden persistent object "RZAudioRoot".
    static RZAudioManager& SP();
    // The run's manager if it exists.
    static RZAudioManager* Find();
    // Makes the run's manager on `root` (kept when one exists already).
    static RZAudioManager& Create(SceneObject* root);

    int32_t MusicVolume() const { return m_musicVolume; }
    void SetMusicVolume(int32_t value);
    int32_t SoundVolume() const { return m_soundVolume; }
    void SetSoundVolume(int32_t value);

    // Plays the music at `file`, reusing the one source; the music already
    // playing from `file` goes on untouched, a stopped one plays again.
    void PlayMusic(const std::string& file);
    // Stops the music when it is the one from `file`.
    void StopMusic(const std::string& file);
    void PlaySound(const std::string& file, bool loop);
    void PlaySound(const std::shared_ptr<AudioClip>& clip, bool loop);
    void StopSound(const std::string& file);
    void StopSound(const std::shared_ptr<AudioClip>& clip);
    void StopAllSound();
    void Update();

    SceneObject* AudioRoot() const { return m_audioRoot.Get(); }
    const RZBaseAudio* Music() const { return m_music.get(); }
    // Inspection, for tests and debug views.
    const RZBaseAudio* FindLoopingSound(std::string_view name) const;
    size_t SoundCount() const;

    static std::string getName(std::string_view filePath);

private:
    void addList(RZBaseAudio* audio);
    void PlayEntry(std::unique_ptr<RZBaseAudio> audio, const std::string* tableName);

    std::unique_ptr<RZBaseAudio> m_music;
    std::unordered_map<std::string, RZBaseAudio*> m_soundDic;  // looping sounds, owned by the list
    Ref<SceneObject> m_audioRoot;
    int32_t m_musicVolume = 0;
    int32_t m_soundVolume = 0;
    RZBaseAudio* m_lists = nullptr;  // newest first; owns its entries
};

// Registers RZAudioSource, VTAudioCtrl and the engine's audio kinds (idempotent). The
// director reaches the manager through the run's services
// (InstallGameAudioServices, rz_audio_services.h).
void RegisterGameAudioTypes();

}  // namespace escape
