/*
 * Starts, stops and cleans up the music and sounds of a run through one manager held in the run's
 * services. Music stays in a single entry that is re-pointed at the next file, while sounds go
 * through PlayEntry into a linked list that owns them. Looping sounds also get a table entry by
 * name, a plain pointer into that list. StopSound only silences, marks and drops the table entry;
 * the sound itself is deleted in the next Update, so Update has to keep running for sources to be
 * released.
 */
#include "game/audio/rz_audio_manager.h"

#include "engine/core/run.h"
#include "game/core/rz_director.h"

namespace escape {

namespace {
// Holds the manager in the run's services; the pointer is null until Create fills it.
struct AudioSlot {
    std::unique_ptr<RZAudioManager> manager;
};
}  // namespace

RZAudioManager::RZAudioManager(SceneObject* root) : m_audioRoot(root) {
    m_soundDic.reserve(16);
    // The volume fields start at 0, so 100 passes the setter's equality check and is stored.
    SetMusicVolume(100);
    SetSoundVolume(100);
}

RZAudioManager::~RZAudioManager() {
    // The sources went with the run's objects; only the entries remain.
    for (RZBaseAudio* a = m_lists; a;) {
        RZBaseAudio* next = a->Next;
        delete a;
        a = next;
    }
}

RZAudioManager* RZAudioManager::Find() {
    RunContext* run = RunContext::CurrentOrNull();
    return run ? run->Service<AudioSlot>().manager.get() : nullptr;
}

RZAudioManager& RZAudioManager::Create(SceneObject* root) {
    AudioSlot& slot = RunContext::Current().Service<AudioSlot>();
    // A second call leaves the manager and its root as they are and ignores the new root.
    if (!slot.manager) slot.manager = std::make_unique<RZAudioManager>(root);
    return *slot.manager;
}

RZAudioManager& RZAudioManager::SP() {
    if (RZAudioManager* m = Find()) return *m;
    SceneObject* root = nullptr;
    if (RZDirector* director = RZDirector::SP(); director && director->Root()) root = director->Root()->Owner();
    if (!root) {
        RunContext& run = RunContext::Current();
        root = run.CreateObject("RZAudioRoot");
        root->SetHidden(true);
        run.Objects().DontDestroyOnLoad(root);
    }
    return Create(root);
}

// "sound/door" gives "door" and a path without a slash is returned whole, so looping files of the
// same name in different folders share one table key.
std::string RZAudioManager::getName(std::string_view filePath) {
    size_t slash = filePath.rfind('/');
    return std::string(slash == std::string_view::npos ? filePath : filePath.substr(slash + 1));
}

void RZAudioManager::SetMusicVolume(int32_t value) {
    if (value == m_musicVolume) return;
    m_musicVolume = value;
    if (m_music) m_music->SetVolume(static_cast<float>(value) * 0.01f);
}

void RZAudioManager::SetSoundVolume(int32_t value) {
    if (value == m_soundVolume) return;
    m_soundVolume = value;
    // Only looping sounds are in the table; a one-shot already playing keeps the volume it started
    // with.
    for (auto& [name, audio] : m_soundDic) audio->SetVolume(static_cast<float>(value) * 0.01f);
}

void RZAudioManager::PlayMusic(const std::string& file) {
    if (file.empty()) return;
    if (m_music && m_music->File() == file) {
        // The same music goes on untouched; stopped (StopMusic), it plays again.
        if (m_music->IsPlaying()) return;
    } else if (m_music) {
        RZBaseAudio::ChangeBGMusic(*m_music, AudioRoot(), file);
    } else {
        m_music = RZBaseAudio::CreateBGMusic(AudioRoot(), file);
    }
    m_music->SetVolume(static_cast<float>(m_musicVolume) * 0.01f);
    m_music->Play();
}

void RZAudioManager::StopMusic(const std::string& file) {
    if (file.empty() || !m_music) return;
    // The entry keeps its file after stopping, so PlayMusic with the same file restarts it without
    // loading again.
    if (m_music->File() == file) m_music->Stop();
}

void RZAudioManager::PlayEntry(std::unique_ptr<RZBaseAudio> audio, const std::string* tableName) {
    RZBaseAudio* entry = audio.release();
    // The list takes ownership below; the table only points at the entry. Callers check first that
    // the name is free, as overwriting it would leave the old loop playing with no way to stop it
    // by name.
    if (tableName) m_soundDic[*tableName] = entry;
    entry->Play();
    entry->SetVolume(static_cast<float>(m_soundVolume) * 0.01f);
    addList(entry);
}

void RZAudioManager::PlaySound(const std::string& file, bool loop) {
    if (file.empty()) return;
    std::string name = getName(file);
    if (loop) {
        if (m_soundDic.count(name)) return;
        PlayEntry(RZBaseAudio::CreateBGSound(AudioRoot(), file, true, false), &name);
    } else {
        // Looping sounds start even when silent, so that raising the volume makes them heard.
        if (m_soundVolume == 0) return;
        PlayEntry(RZBaseAudio::CreateBGSound(AudioRoot(), file, false, false), nullptr);
    }
}

void RZAudioManager::PlaySound(const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!clip) return;
    const std::string& name = clip->name;
    if (loop) {
        if (m_soundDic.count(name)) return;
        PlayEntry(RZBaseAudio::CreateBGSound(AudioRoot(), clip, "", true, false), &name);
    } else {
        if (m_soundVolume == 0) return;
        PlayEntry(RZBaseAudio::CreateBGSound(AudioRoot(), clip, "", false, false), nullptr);
    }
}

void RZAudioManager::StopSound(const std::string& file) {
    if (file.empty()) return;
    auto it = m_soundDic.find(getName(file));
    if (it == m_soundDic.end()) return;
    it->second->Stop();
    it->second->SetIsDelete(true);
    // Erasing now rather than in Update lets the same name start again in the same frame.
    m_soundDic.erase(it);
}

void RZAudioManager::StopSound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    auto it = m_soundDic.find(clip->name);
    if (it == m_soundDic.end()) return;
    it->second->Stop();
    it->second->SetIsDelete(true);
    m_soundDic.erase(it);
}

void RZAudioManager::StopAllSound() {
    for (auto& [name, audio] : m_soundDic) {
        audio->Stop();
        audio->SetIsDelete(true);
    }
    m_soundDic.clear();
}

void RZAudioManager::Update() {
    for (RZBaseAudio* a = m_lists; a;) {
        RZBaseAudio* next = a->Next;
        if (a->IsDelete()) {
            if (a->Prev) {
                a->Prev->Next = a->Next;
            } else {
                m_lists = a->Next;
            }
            if (a->Next) a->Next->Prev = a->Prev;
            // A looping sound that ended without being stopped leaves the
            // table too, so that it can be played again.
            for (auto it = m_soundDic.begin(); it != m_soundDic.end(); ++it) {
                // Matched by pointer, since the name may already belong to a newer entry started
                // after StopSound.
                if (it->second == a) {
                    m_soundDic.erase(it);
                    break;
                }
            }
            // Destroy clears Next and Prev, so the neighbours are relinked and next is saved
            // before it.
            a->Destroy();
            delete a;
        }
        a = next;
    }
}

void RZAudioManager::addList(RZBaseAudio* audio) {
    audio->Prev = nullptr;
    audio->Next = m_lists;
    if (m_lists) m_lists->Prev = audio;
    m_lists = audio;
}

const RZBaseAudio* RZAudioManager::FindLoopingSound(std::string_view name) const {
    auto it = m_soundDic.find(std::string(name));
    return it == m_soundDic.end() ? nullptr : it->second;
}

// Counts one-shots and stopped entries still waiting for Update, but not the music.
size_t RZAudioManager::SoundCount() const {
    size_t n = 0;
    for (RZBaseAudio* a = m_lists; a; a = a->Next) ++n;
    return n;
}

}  // namespace escape
