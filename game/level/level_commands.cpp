/*
 * Decides which scene is loaded at each step of the level flow; with the transition command,
 * CreateLevel loads the transition scene and LoadLevel the level, while ResetLevel is inherited
 * and goes straight to the level.
 */
#include "game/level/level_commands.h"

#include "engine/core/log.h"
#include "game/level/level_manager.h"

namespace escape {

void LevelBaseCommand::createLevel() {
    const LevelVo* level = LevelManager::SP().CurLevelVo();
    if (!level) {
        Log::Warning("LevelBaseCommand: no level has been created yet; there is no level scene to load");
        return;
    }
    LevelManager::LoadScene(level->Path);
}

void LevelBaseCommand::CreateLevel() { createLevel(); }
void LevelBaseCommand::LoadLevel() {}
void LevelBaseCommand::ResetLevel() { createLevel(); }

void LevelTransitionSceneCommand::CreateLevel() { LevelManager::LoadScene(m_SceneName); }
void LevelTransitionSceneCommand::LoadLevel() { createLevel(); }

}  // namespace escape
