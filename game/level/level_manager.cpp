/*
 * Holds a copy of the current level's record and drives the level flow around it. CreateLevel
 * replaces the record and then lets the installed command choose the scene to load, LevelWin
 * records progress under the record's ID, and each change of active scene is checked against its
 * Path. Init must run before wins and scene changes are noticed; until CreateLevel succeeds there
 * is no current level, and those handlers do nothing beyond a warning.
 */
#include "game/level/level_manager.h"

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/data/vt_event.h"
#include "game/data/vt_user_data_manager.h"
#include "game/level/level_scene.h"

namespace escape {

LevelManager::LevelManager() : m_Command(std::make_unique<LevelBaseCommand>()) {}

LevelManager::~LevelManager() {
    // Zero means Init never connected; without a current run there is no scene signal to
    // disconnect from.
    if (m_sceneConnection == 0) return;
    if (RunContext* run = RunContext::CurrentOrNull())
        run->Scenes().activeSceneChanged.Disconnect(m_sceneConnection);
}

void LevelManager::Init(std::unique_ptr<LevelBaseCommand> command) {
    // A null command selects the base one, so m_Command can be called without a check.
    m_Command = command ? std::move(command) : std::make_unique<LevelBaseCommand>();
    RZEventManager::SP().AddEvent<&LevelManager::onLevelWin>(VTEvent::LevelWin, this);
    // A second Init keeps the one connection; two would run the scene check twice per change.
    if (m_sceneConnection == 0) {
        m_sceneConnection = RunContext::Current().Scenes().activeSceneChanged.Connect(
            [this](const SceneInfo&, const SceneInfo& next) { onActiveSceneChanged(next); });
    }
}

bool LevelManager::LoadScene(std::string_view sceneName) {
    if (RZDirector* director = RZDirector::SP()) return director->LoadScene(sceneName);
    return RunContext::Current().Scenes().LoadScene(sceneName);
}

void LevelManager::CreateLevel(std::string_view levelID) {
    const LevelVo* level = LevelVoCfgMgr::SP().GetConfig(std::string(levelID));
    if (!level) {
        Log::Warning("LevelManager.CreateLevel: no level \"" + std::string(levelID) +
                     "\" in the level table; the current level stays " +
                     (m_CurLevelVo ? "\"" + m_CurLevelVo->ID + "\"" : std::string("unset")));
        return;
    }
    // Set before the command runs, because the base command reads the scene's Path from
    // CurLevelVo().
    m_CurLevelVo = level->Clone();
    m_Command->CreateLevel();
}

void LevelManager::LoadLevel() { m_Command->LoadLevel(); }

void LevelManager::NextLevel() {
    if (!m_CurLevelVo) return;
    if (!m_CurLevelVo->NextID.empty()) {
        // A copy: CreateLevel replaces the record the id is read from.
        std::string next = m_CurLevelVo->NextID;
        CreateLevel(next);
        return;
    }
    if (!LevelOverAction.Empty()) LevelOverAction();
}

void LevelManager::ResetLevel() { m_Command->ResetLevel(); }

void LevelManager::BackLevelScene() { LoadScene(kStageScene); }

void LevelManager::onLevelWin(const std::string&, RZArgs) {
    if (!m_CurLevelVo) {
        Log::Warning(
            "LevelManager: \"LevelWin\" was raised while no level is current; no progress is recorded");
        return;
    }
    VTUserDataManager::SP().ChangeLevelDataType(m_CurLevelVo->ID);
}

void LevelManager::onActiveSceneChanged(const SceneInfo& next) {
    // A scene with another name than the level's Path, such as a transition scene, is passed over
    // while the level stays current.
    if (!m_CurLevelVo || next.name != m_CurLevelVo->Path) return;
    RunContext& run = RunContext::Current();
    bool found = false;
    run.Objects().ForEachComponentOfType<LevelScene>(
        [&](LevelScene* scene) { found = found || scene->Enabled(); });
    if (found) return;
    Log::Error("Level \"" + m_CurLevelVo->ID + "\": the scene \"" + next.name +
               "\" has no active LevelScene; a one-stage LevelScene is added on a new object \"" +
               kAddedLevelSceneObject + "\" so the HUD shows and the player can leave");
    run.CreateObject(kAddedLevelSceneObject)->AddComponent<LevelScene>();
}

}  // namespace escape
