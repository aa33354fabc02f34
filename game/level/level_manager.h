#pragma once
// The level manager: which level is being played (a copy of its record),
// loading level scenes through the installed level command, recording a win
// in the user's progress ("LevelWin"), and what follows the last level of a
// chain (LevelOverAction). One per run; the current record survives scene
// loads and is replaced only by CreateLevel.
//
// It also watches the scenes it loads: a level scene without an active
// LevelScene is logged and given one, so the HUD still shows and the player
// can leave the level.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene_loader.h"
#include "engine/core/signal.h"
#include "game/core/rz_arg.h"
#include "game/core/rz_singleton.h"
#include "game/data/level_vo.h"
#include "game/level/level_commands.h"

namespace escape {

class LevelManager : public RZSingleton<LevelManager> {
public:
    // The level-select scene.
    static constexpr const char* kStageScene = "StageScene";
    // The name of the object a LevelScene is added on when a level scene lacks one.
    static constexpr const char* kAddedLevelSceneObject = "LevelScene";

    using LevelOverHandle = Signal<>;
    // What NextLevel does when the current level has no next level.
    LevelOverHandle LevelOverAction;

    LevelManager();
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // Installs `command` (the base command when null) and listens to "LevelWin".
    void Init(std::unique_ptr<LevelBaseCommand> command = nullptr);
    // Makes the level current and starts it. An id the level table lacks is
    // logged and changes nothing.
    void CreateLevel(std::string_view levelID);
    void LoadLevel();
    // The record's NextID, else LevelOverAction, else nothing.
    void NextLevel();
    void ResetLevel();
    // Loads the level-select scene.
    void BackLevelScene();

    // The current record; nullptr until the first level is created.
    const LevelVo* CurLevelVo() const { return m_CurLevelVo ? &*m_CurLevelVo : nullptr; }
    LevelBaseCommand& Command() const { return *m_Command; }

    // Loads a scene in single mode, through the director when the run has one.
    static bool LoadScene(std::string_view sceneName);

private:
    void onLevelWin(const std::string& tag, RZArgs args);
    void onActiveSceneChanged(const SceneInfo& next);

    std::unique_ptr<LevelBaseCommand> m_Command;
    std::optional<LevelVo> m_CurLevelVo;
    uint64_t m_sceneConnection = 0;
};

}  // namespace escape
