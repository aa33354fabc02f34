/*
 * Loads the player's progress, changes it in memory and writes it back as one enciphered JSON
 * text. Init must come first: it registers the save handler, sets the file name and the key, then
 * takes the save, its backup or a fresh first-run record. Later changes edit m_UserData, and most
 * then ask the executor for a save, which ends in exeSaveUserData. A first run, a recovery from
 * the backup and OpenAll write directly instead. Levels opened or won during play are also noted
 * in the two animation members.
 */
#include "game/data/vt_user_data_manager.h"

#include <algorithm>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/json/json_mapper.h"
#include "game/core/irz_audio_volumes.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_execute_mgr.h"
#include "game/core/rz_run_services.h"
#include "game/data/level_vo.h"
#include "game/data/rz_save_data.h"
#include "game/data/vt_config.h"
#include "game/data/vt_event.h"

namespace escape {

namespace {
constexpr int kFirstRunSoundVolume = 60;
constexpr size_t kOpenAllLevels = 30;

UserLevelData OpenRecord(const std::string& id) { return UserLevelData{id, 1, false, false}; }

// Whether a text that maps onto the progress record names at least one of its
// members. A document without any (say "{}") holds nothing of the player's,
// and taking it would start with no open level instead of using the backup.
bool NamesAProgressMember(std::string_view text) {
    // With exceptions off, broken text yields a discarded value, which is not an object and so
    // fails the next check.
    json::Json doc = json::Json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) return false;
    bool named = false;
    // Tries the name of each listed field until one is found: {"SoundVolume":60} passes,
    // {"Other":1} does not.
    std::apply([&](const auto&... f) { ((named = named || doc.contains(f.name)), ...); },
               UserData::JsonFields());
    return named;
}
}  // namespace

void VTUserDataManager::Init(std::string_view dataName) {
    // Registered before anything below can ask for a save. The handler is bound to this object,
    // which must therefore outlive its use.
    RZExecuteMgr::SP().RegisterHandler(VTExecuteTag::SaveUserData,
                                       RZExecuteMgr::SExecuteHandler::Bind<&VTUserDataManager::exeSaveUserData>(this));
    m_LevelLockAnimates.clear();
    m_LevelLockAnimates.reserve(30);
    m_CurLevelWinAnimate.reset();
    // An empty name gives "UserData.rezo"; "Slot2" gives "Slot2.rezo".
    m_DataName = dataName.empty() ? std::string("UserData.rezo") : std::string(dataName) + ".rezo";

    auto& save = RZSaveData::SP();
    // The key must be set before the read below, which deciphers with it.
    save.Init(RunContext::Current().App().identifier);

    // A file that cannot be deciphered or read back as progress is never
    // overwritten: it is moved aside, and the backup (or the first-run
    // progress) takes its place. A member the document lacks keeps its
    // default, as long as the document names at least one.
    std::optional<UserData> parsed;
    // May be called for the file and again for its backup. `parsed` is filled only on acceptance,
    // so a rejected text leaves nothing behind in it.
    auto load = save.ReadDataSafely(m_DataName, [&](const std::string& text) {
        auto mapped = json::JsonMapper::ToObject<UserData>(text, m_DataName);
        if (!mapped) {
            Log::Warning(mapped.error.Message());
            return false;
        }
        if (!NamesAProgressMember(text)) {
            Log::Warning(m_DataName + ": a JSON object with none of the progress members");
            return false;
        }
        parsed = std::move(*mapped.value);
        return true;
    });
    if (load.from == SaveSource::None || !parsed) {
        firstInit();
        return;
    }
    createUserData(std::move(*parsed));
    // Put the recovered progress back in the save file's place.
    if (load.from == SaveSource::Backup) exeSaveUserData();
}

void VTUserDataManager::createUserData(UserData loaded) {
    m_UserData = std::move(loaded);
    // Muting sends 0 to the audio layer but leaves the stored volume alone: with 60 saved and
    // IsSound true, the layer gets 0 and the record keeps 60.
    int volume = m_UserData.IsSound ? 0 : m_UserData.SoundVolume;
    // A run without the audio layer (the data alone, a tool) has no volumes to set.
    if (IRZAudioVolumes* audio = RZRunServices::Find<IRZAudioVolumes>()) {
        audio->SetMusicVolume(volume);
        audio->SetSoundVolume(volume);
    }
}

void VTUserDataManager::firstInit() {
    UserData data;
    data.IsFirst = true;
    data.IsGuide = false;
    data.SoundVolume = kFirstRunSoundVolume;
    data.IsSound = false;
    const auto& config = VTConfig::SP();
    const auto& levels = LevelVoCfgMgr::SP().LevelVoLists;
    // A negative count is raised to 0 before the cast, as -1 would turn into a huge size_t. In
    // NextLevel mode one level is enough, since each win opens the next.
    size_t n = config.Type() == VTLevelAddType::FixedNum ? static_cast<size_t>(std::max(0, config.OpenLevelNum())) : 1;
    if (n > levels.size()) {
        Log::Warning("VTConfig: m_OpenLevelNum " + std::to_string(n) + " exceeds the " +
                     std::to_string(levels.size()) + " levels of the level table");
        // Keeps the loop below inside the list: with 3 asked for and 2 levels in the table, n
        // becomes 2.
        n = levels.size();
    }
    for (size_t i = 0; i < n; ++i) data.Levels.emplace(levels[i]->ID, OpenRecord(levels[i]->ID));
    m_UserData = std::move(data);
    exeSaveUserData();
}

void VTUserDataManager::exeSaveUserData() {
    // Writes the whole record, so changes made since the last save all go out together.
    RZSaveData::SP().WriteData(m_DataName, json::JsonMapper::ToJson(m_UserData));
}

// Goes through the executor under the tag that Init registered, so it relies on Init having run.
void VTUserDataManager::askSave() { RZExecuteMgr::SP().ExecuteHandler(VTExecuteTag::SaveUserData); }

void VTUserDataManager::SetSoundVolume(int v) {
    m_UserData.SoundVolume = v;
    // Zero or less counts as muted. Only memory changes here; the next save carries the setting to
    // the file.
    m_UserData.IsSound = v <= 0;
}

void VTUserDataManager::SetIsFrist(bool b) {
    // One-way: once the flag is false, no call sets it again or causes another save.
    if (!m_UserData.IsFirst) return;
    m_UserData.IsFirst = b;
    askSave();
}

void VTUserDataManager::SetIsGuide(bool b) {
    // One-way in the other direction: once true, the flag stays true.
    if (m_UserData.IsGuide) return;
    m_UserData.IsGuide = b;
    askSave();
}

UserLevelData* VTUserDataManager::levelRecord(std::string_view levelID) {
    // Null for a closed level, which has no record. Otherwise the caller can edit the stored
    // record directly.
    return m_UserData.Levels.get(std::string(levelID));
}

std::optional<UserLevelData> VTUserDataManager::GetLevelData(std::string_view levelID) const {
    const UserLevelData* record = m_UserData.Levels.get(std::string(levelID));
    if (!record) return std::nullopt;
    // A copy, so the caller cannot change the progress without going through this class.
    return record->Clone();
}

bool VTUserDataManager::IsAchievement(int ID) const {
    const auto& a = m_UserData.Achievements;
    return std::find(a.begin(), a.end(), ID) != a.end();
}

void VTUserDataManager::SetAchievement(int ID) {
    m_UserData.Achievements.push_back(ID);
    askSave();
}

void VTUserDataManager::ChangeLevelDataTip(std::string_view levelID) {
    UserLevelData* record = levelRecord(levelID);
    if (!record) return;
    // Set before the event, so that a handler reading the level's data already sees the tip as
    // taken.
    record->IsTip = true;
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_UpdateTipBtn);
    askSave();
}

void VTUserDataManager::ChangeLevelDataAnswer(std::string_view levelID) {
    UserLevelData* record = levelRecord(levelID);
    if (!record) return;
    record->IsAnswer = true;
    RZEventManager::SP().ExecuteEvent(VTEvent::VTUI_GameUI_UpdateTipBtn);
    askSave();
}

void VTUserDataManager::ChangeLevelDataType(std::string_view levelID) {
    UserLevelData* record = levelRecord(levelID);
    // Only a change from open (1) to won (2) counts. Winning the same level again returns here, so
    // it opens no further level.
    if (!record || record->Type != 1) return;
    record->Type = 2;
    switch (VTConfig::SP().Type()) {
        case VTLevelAddType::NextLevel: openNextLevel(levelID); break;
        case VTLevelAddType::FixedNum: openOneMoreLevel(); break;
        default: break;
    }
    m_CurLevelWinAnimate = std::string(levelID);
    // A level that has just been won no longer belongs among the newly opened ones.
    std::erase(m_LevelLockAnimates, std::string(levelID));
    askSave();
}

void VTUserDataManager::openLevel(const std::string& levelID) {
    // The callers have checked that the level has no record yet, which keeps an ID from being
    // listed twice for animation.
    m_UserData.Levels.emplace(levelID, OpenRecord(levelID));
    m_LevelLockAnimates.push_back(levelID);
}

void VTUserDataManager::openNextLevel(std::string_view levelID) {
    const LevelVo* level = LevelVoCfgMgr::SP().GetConfig(std::string(levelID));
    // Nothing opens for an unknown level, for one with no successor, or when the successor has a
    // record already; its state, perhaps won, must not be reset.
    if (!level || level->NextID.empty() || m_UserData.Levels.contains(level->NextID)) return;
    openLevel(level->NextID);
}

void VTUserDataManager::openOneMoreLevel() {
    auto& table = LevelVoCfgMgr::SP();
    // With as many records as table entries there is nothing left to open, so the scan is skipped.
    if (m_UserData.Levels.size() >= table.ItemTable().size()) return;
    for (const LevelVo* level : table.LevelVoLists) {
        // Levels with a non-zero LockType are passed over. If A is won, B has LockType 1 and C is
        // closed, C is the one opened.
        if (level->LockType != 0 || m_UserData.Levels.contains(level->ID)) continue;
        openLevel(level->ID);
        return;
    }
}

void VTUserDataManager::ForceUnlockLevelData(std::string_view levelID) {
    const LevelVo* level = LevelVoCfgMgr::SP().GetConfig(std::string(levelID));
    // The counterpart of openOneMoreLevel: takes only levels with a non-zero LockType. The new
    // record is in memory until the next save.
    if (!level || level->LockType == 0 || m_UserData.Levels.contains(level->ID)) return;
    openLevel(level->ID);
}

void VTUserDataManager::OpenAll() {
    UserData data;
    data.IsFirst = true;
    data.SoundVolume = kFirstRunSoundVolume;
    const auto& levels = LevelVoCfgMgr::SP().LevelVoLists;
    size_t n = std::min(kOpenAllLevels, levels.size());
    // Replaces the whole progress: up to 30 levels become open with tip and answer granted, while
    // earlier wins and achievements are dropped.
    for (size_t i = 0; i < n; ++i) data.Levels.emplace(levels[i]->ID, UserLevelData{levels[i]->ID, 1, true, true});
    m_UserData = std::move(data);
    exeSaveUserData();
}

}  // namespace escape
