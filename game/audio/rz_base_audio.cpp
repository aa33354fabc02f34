/*
 * Wraps one audio source component for the manager. The Create functions make an entry, Init loads
 * or takes the clip and sets up the source, and Play then starts it. The source is held by a Ref
 * and looked up on each use, so once it is gone Play and Stop do nothing, Volume reads 0 and
 * IsDelete turns true.
 */
#include "game/audio/rz_base_audio.h"

#include "engine/core/run.h"

namespace escape {

float RZBaseAudio::Volume() const {
    AudioSource* source = m_AudioSource.Get();
    return source ? source->volume() : 0.0f;
}

void RZBaseAudio::SetVolume(float volume) {
    if (AudioSource* source = m_AudioSource.Get()) source->SetVolume(volume);
}

bool RZBaseAudio::IsPlaying() const {
    AudioSource* source = m_AudioSource.Get();
    return source && source->isPlaying();
}

// A marked loop is due even while playing; a one-shot ignores the mark and is due once its source
// stops. An entry must therefore be playing by the manager's next Update, or it is deleted there.
bool RZBaseAudio::IsDelete() const {
    AudioSource* source = m_AudioSource.Get();
    if (!source) return true;
    return (source->loop() && m_isDelete) || !source->isPlaying();
}

std::unique_ptr<RZBaseAudio> RZBaseAudio::CreateBGMusic(SceneObject* root, const std::string& file) {
    auto audio = std::make_unique<RZBaseAudio>();
    audio->Init(root, file, true, false);
    return audio;
}

void RZBaseAudio::ChangeBGMusic(RZBaseAudio& sound, SceneObject* root, const std::string& file) {
    sound.Init(root, file, true, false);
}

std::unique_ptr<RZBaseAudio> RZBaseAudio::CreateBGSound(SceneObject* root, const std::string& file, bool loop,
                                                        bool playOnAwake) {
    auto audio = std::make_unique<RZBaseAudio>();
    audio->Init(root, file, loop, playOnAwake);
    return audio;
}

std::unique_ptr<RZBaseAudio> RZBaseAudio::CreateBGSound(SceneObject* root, std::shared_ptr<AudioClip> audioClip,
                                                        const std::string& file, bool loop, bool playOnAwake) {
    auto audio = std::make_unique<RZBaseAudio>();
    audio->Init(root, std::move(audioClip), file, loop, playOnAwake);
    return audio;
}

void RZBaseAudio::Init(SceneObject* root, const std::string& file, bool loop, bool playOnAwake) {
    auto clip = RunContext::Current().GetResources().Load<AudioClip>(file);
    Init(root, clip, file, loop, playOnAwake);
    // Set after the inner Init, which clears m_asset; clip was passed on as a copy, so it is still
    // valid here.
    m_asset = std::move(clip);
}

void RZBaseAudio::Init(SceneObject* root, std::shared_ptr<AudioClip> audioClip, const std::string& file, bool loop,
                       bool playOnAwake) {
    // An existing source is kept, which is how ChangeBGMusic swaps the clip without adding a
    // second component.
    if (!m_AudioSource && root) m_AudioSource = root->AddComponent<AudioSource>();
    m_file = file;
    m_asset = nullptr;
    // The name is read before the clip is moved into the source below.
    m_name = audioClip ? audioClip->name : std::string();
    if (AudioSource* source = m_AudioSource.Get()) {
        source->SetLoop(loop);
        source->SetPlayOnAwake(playOnAwake);
        source->SetClip(std::move(audioClip));
    }
}

void RZBaseAudio::Play() {
    if (AudioSource* source = m_AudioSource.Get()) source->Play();
}

void RZBaseAudio::Stop() {
    if (AudioSource* source = m_AudioSource.Get()) source->Stop();
}

void RZBaseAudio::Destroy() {
    if (AudioSource* source = m_AudioSource.Get()) {
        source->Stop();
        RunContext::Current().Objects().Destroy(source);
    }
    Next = nullptr;
    Prev = nullptr;
    m_AudioSource.Reset();
    m_asset.reset();
}

}  // namespace escape
