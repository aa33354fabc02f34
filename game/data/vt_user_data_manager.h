#pragma once
// The player's progress: open and won levels, unlocked tips and answers,
// achievements, the sound setting and two one-time flags. Read from the save
// file at launch (or created for the first run), changed by the game, and
// written through deferred execution at most once per frame.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/data_singleton.h"
#include "game/data/user_data.h"

namespace escape {

class VTUserDataManager : public DataManagerBase<VTUserDataManager> {
public:
    VTUserDataManager() = default;

    // Empty name: "UserData.rezo"; otherwise the name followed by ".rezo".
    void Init(std::string_view dataName = {});

    int SoundVolume() const { return m_UserData.SoundVolume; }
    void SetSoundVolume(int v);
    bool IsSound() const { return m_UserData.IsSound; }
    void SetIsSound(bool b) { m_UserData.IsSound = b; }
    bool IsFrist() const { return m_UserData.IsFirst; }
    void SetIsFrist(bool b);
    bool IsGuide() const { return m_UserData.IsGuide; }
    void SetIsGuide(bool b);
    std::vector<std::string>& LevelLockAnimates() { return m_LevelLockAnimates; }
    const std::optional<std::string>& CurLevelWinAnimate() const { return m_CurLevelWinAnimate; }
    void ClearCurLevelWinAnimate() { m_CurLevelWinAnimate.reset(); }

    // A copy of the level's record; null when the level is closed.
    std::optional<UserLevelData> GetLevelData(std::string_view levelID) const;
    bool IsAchievement(int ID) const;
    void SetAchievement(int ID);
    void ChangeLevelDataTip(std::string_view levelID);
    void ChangeLevelDataAnswer(std::string_view levelID);
    void ChangeLevelDataType(std::string_view levelID);
    void ForceUnlockLevelData(std::string_view levelID);
    void OpenAll();

    const UserData& Data() const { return m_UserData; }
    const std::string& DataName() const { return m_DataName; }

private:
    void exeSaveUserData();
    void createUserData(UserData loaded);
    void firstInit();
    void askSave();
    UserLevelData* levelRecord(std::string_view levelID);
    void openLevel(const std::string& levelID);
    void openNextLevel(std::string_view levelID);
    void openOneMoreLevel();

    std::string m_DataName;
    UserData m_UserData;
    std::vector<std::string> m_LevelLockAnimates;
    std::optional<std::string> m_CurLevelWinAnimate;
};

}  // namespace escape
