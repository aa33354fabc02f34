#pragma once
// The strategies that turn "create, load and reset the current level" into
// scene loads. The game installs the base command; a build that shows a
// transition scene between levels installs LevelTransitionSceneCommand, and
// its transition scene calls LevelManager::LoadLevel() when it is done.
#include <string>

namespace escape {

class LevelBaseCommand {
public:
    LevelBaseCommand() = default;
    virtual ~LevelBaseCommand() = default;

    // Loads the current level's scene.
    virtual void CreateLevel();
    // Nothing: the base command has no transition scene to come back from.
    virtual void LoadLevel();
    // Loads the current level's scene again from scratch.
    virtual void ResetLevel();

protected:
    // The work all three share: load the scene named by the current record's Path.
    void createLevel();
};

class LevelTransitionSceneCommand : public LevelBaseCommand {
public:
    explicit LevelTransitionSceneCommand(std::string sceneName) : m_SceneName(std::move(sceneName)) {}

    // Loads the transition scene instead of the level.
    void CreateLevel() override;
    // Loads the current level's scene (the transition scene asks for it).
    void LoadLevel() override;

    const std::string& SceneName() const { return m_SceneName; }

private:
    std::string m_SceneName;
};

}  // namespace escape
