/*
 * Runs the user data manager against real files: a test prepares a temporary folder, starts a
 * game, calls Init and compares the manager's answers, the audio volumes or the decrypted save.
 * Init loads the save, or falls back to the backup or to first-run progress, which it writes at
 * once. Later progress changes such as a win mark a save as pending, and Sweep writes it, so the
 * file is read after a Sweep. The game config decides which levels open and is therefore written
 * before the game starts. A second GameStart on the same folder plays the part of a restart.
 */
#include "game/data/vt_user_data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/audio/rz_audio_manager.h"
#include "game/audio/rz_audio_services.h"
#include "game/core/irz_audio_volumes.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_execute_mgr.h"
#include "game/core/rz_run_services.h"
#include "game/core/rz_schedule.h"
#include "game/data/level_vo.h"
#include "game/data/rz_encrypt.h"
#include "game/data/rz_save_data.h"
#include "game/data/vt_event.h"
#include "game_start.h"
#include "save_test_support.h"

namespace {

using namespace escape;
namespace fs = std::filesystem;

using test_support::GameStart;
using test_support::kIdentifier;

// Holds the folders outside the game, so a test can start several games in turn on the same config
// and save.
class VTUserDataManagerTest : public ::testing::Test {
protected:
    test_support::TempFolder assets;
    test_support::TempFolder data;

    void SetMode(int type, int openNum) { test_support::WriteGameConfig(assets.Path(), type, openNum); }
    // Type 0 is the next-level mode, where a first run opens just "s1" in spite of the 3. Tests
    // for the fixed-number mode call SetMode again before they build a GameStart.
    void SetUp() override { SetMode(0, 3); }

    fs::path SaveFile() const { return data.Path() / "UserData.rezo"; }
    // Decrypts the file with the game's identifier. On failure it returns a marker instead of
    // stopping, so a failed comparison prints something readable.
    std::string SavedText() const {
        auto text = RZEncrypt::DecryptToString(ToBytes(test_support::ReadFileText(SaveFile())), kIdentifier);
        return text ? *text : "<undecipherable>";
    }
    // Puts a chosen document on disk in encrypted form. It has to run before Init, which is when
    // the manager reads the file.
    void WriteSave(const std::string& json) const {
        test_support::WriteFileText(SaveFile(), ToText(RZEncrypt::Encrypt(json, kIdentifier)));
    }
};

// Lists the ids in the order Levels iterates, so comparisons with it check the order as well as
// the set.
std::vector<std::string> OpenIds(const VTUserDataManager& m) {
    std::vector<std::string> ids;
    for (const auto& [id, level] : m.Data().Levels) ids.push_back(id);
    return ids;
}

struct FirstRunCase {
    int type;
    int openNum;
    // Null where only the number of open levels is compared, not the text.
    const char* document;
};

TEST_F(VTUserDataManagerTest, FirstRunWritesTheStartingProgressByteForByte) {
    const FirstRunCase cases[] = {
        {0, 3,
         R"({"IsFirst":true,"IsGuide":false,"SoundVolume":60,"IsSound":false,)"
         R"("Levels":{"s1":{"ID":"s1","Type":1,"IsTip":false,"IsAnswer":false}},"Achievements":[]})"},
        // Fixed number: the three smallest orders, the locked-type "s5" among them.
        {1, 3,
         R"({"IsFirst":true,"IsGuide":false,"SoundVolume":60,"IsSound":false,"Levels":{)"
         R"("s1":{"ID":"s1","Type":1,"IsTip":false,"IsAnswer":false},)"
         R"("s5":{"ID":"s5","Type":1,"IsTip":false,"IsAnswer":false},)"
         R"("s2":{"ID":"s2","Type":1,"IsTip":false,"IsAnswer":false}},"Achievements":[]})"},
        // More than there are levels: every level.
        {1, 9, nullptr},
    };
    for (const auto& c : cases) {
        // The folder is shared by the cases, and a save left by the previous one would be loaded
        // instead of starting a first run.
        fs::remove(SaveFile());
        SetMode(c.type, c.openNum);
        GameStart start(assets, data);
        LogCapture log;
        start.Users().Init();
        // No Sweep comes before this check: first-run progress is written inside Init, which is
        // also why nothing is pending below.
        ASSERT_TRUE(fs::exists(SaveFile()));
        if (c.document) {
            EXPECT_EQ(SavedText(), c.document);
        } else {
            EXPECT_EQ(start.Users().Data().Levels.size(), 5u);
            // Asking for 9 levels when there are 5 is not an error, but the log names the setting.
            EXPECT_TRUE(log.Contains("m_OpenLevelNum"));
        }
        EXPECT_FALSE(start.SavePending());
    }
}

TEST_F(VTUserDataManagerTest, DataNameGivesTheFileName) {
    GameStart start(assets, data);
    start.Users().Init("Slot2");
    EXPECT_EQ(start.Users().DataName(), "Slot2.rezo");
    EXPECT_TRUE(fs::exists(data.Path() / "Slot2.rezo"));
}

TEST_F(VTUserDataManagerTest, WinningInNextLevelModeOpensTheNextIdOnce) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    // The win moves "s1" from Type 1 (open) to Type 2 (won) and opens its successor "s2" with Type
    // 1. The two animation values tell which level was just won and which were newly opened.
    users.ChangeLevelDataType("s1");
    EXPECT_EQ(users.GetLevelData("s1")->Type, 2);
    EXPECT_EQ(users.GetLevelData("s2")->Type, 1);
    EXPECT_EQ(users.LevelLockAnimates(), (std::vector<std::string>{"s2"}));
    EXPECT_EQ(users.CurLevelWinAnimate(), "s1");
    EXPECT_TRUE(start.SavePending());
    start.Sweep();
    // The searched text stops after Type, so the tip and answer flags do not matter here.
    EXPECT_NE(SavedText().find(R"("s1":{"ID":"s1","Type":2)"), std::string::npos) << SavedText();
    EXPECT_NE(SavedText().find(R"("s2":{"ID":"s2","Type":1)"), std::string::npos);

    // Winning it again changes nothing and asks for no save.
    users.ClearCurLevelWinAnimate();
    // The win animation was cleared just before, so it would be set again if this repeated win had
    // any effect.
    users.ChangeLevelDataType("s1");
    EXPECT_FALSE(start.SavePending());
    EXPECT_FALSE(users.CurLevelWinAnimate().has_value());
    EXPECT_EQ(OpenIds(users), (std::vector<std::string>{"s1", "s2"}));
    // Winning a closed level does nothing either.
    users.ChangeLevelDataType("s3");
    EXPECT_FALSE(users.GetLevelData("s3").has_value());
    EXPECT_FALSE(start.SavePending());
}

TEST_F(VTUserDataManagerTest, NextLevelModeOpensALockedTypeNextLevel) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    // The order matters, since a win counts only for an open level: "s1" opens "s2", "s2" opens
    // "s3" and "s3" opens "s4".
    for (const char* id : {"s1", "s2", "s3"}) users.ChangeLevelDataType(id);
    users.ChangeLevelDataType("s4");  // NextID "s5", whose LockType is 1
    EXPECT_EQ(users.GetLevelData("s5")->Type, 1);
    // Winning a level also takes it off this list, so after four wins only the newest one, "s5",
    // remains.
    EXPECT_EQ(users.LevelLockAnimates(), (std::vector<std::string>{"s5"}));
    users.ChangeLevelDataType("s5");  // the end of the chain
    EXPECT_EQ(users.Data().Levels.size(), 5u);
}

TEST_F(VTUserDataManagerTest, FixedNumModeOpensTheFirstOrdinaryClosedLevel) {
    // One level open from the start. In this mode a win looks for the next closed level by order
    // instead of following NextID.
    SetMode(1, 1);
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    ASSERT_EQ(OpenIds(users), (std::vector<std::string>{"s1"}));
    users.ChangeLevelDataType("s1");  // skips "s5" (Order 2, locked type)
    EXPECT_EQ(OpenIds(users), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(users.LevelLockAnimates(), (std::vector<std::string>{"s2"}));
    users.ChangeLevelDataType("s2");  // opens "s3"; a won level leaves the list
    EXPECT_EQ(users.LevelLockAnimates(), (std::vector<std::string>{"s3"}));
    // This win opens "s4", which makes the next call legal; "s5" is then the only closed level,
    // and its locked type keeps it out.
    users.ChangeLevelDataType("s3");
    users.ChangeLevelDataType("s4");  // nothing ordinary is left
    EXPECT_EQ(OpenIds(users), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
    EXPECT_TRUE(users.LevelLockAnimates().empty());
    EXPECT_EQ(users.CurLevelWinAnimate(), "s4");
}

TEST_F(VTUserDataManagerTest, ForceUnlockOpensOnlyLockedTypeLevels) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    users.ForceUnlockLevelData("s3");  // LockType 0
    EXPECT_FALSE(users.GetLevelData("s3").has_value());
    // An id that no level has is ignored.
    users.ForceUnlockLevelData("nope");
    users.ForceUnlockLevelData("s5");
    ASSERT_TRUE(users.GetLevelData("s5").has_value());
    EXPECT_EQ(users.GetLevelData("s5")->Type, 1);
    EXPECT_EQ(users.LevelLockAnimates(), (std::vector<std::string>{"s5"}));
    EXPECT_FALSE(start.SavePending()) << "written with the next save";
    // "s5" is open by now, so the repeat must not add it to the animation list a second time.
    users.ForceUnlockLevelData("s5");
    EXPECT_EQ(users.LevelLockAnimates().size(), 1u);
}

TEST_F(VTUserDataManagerTest, VolumeAndFlagSetters) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    // Pairs a volume with the IsSound value it should lead to. IsSound being true means muted.
    struct VolumeCase {
        int volume;
        bool muted;
    };
    for (auto c : {VolumeCase{0, true}, VolumeCase{35, false}, VolumeCase{-5, true}, VolumeCase{100, false}}) {
        users.SetSoundVolume(c.volume);
        // The number is kept as given, without clamping: -5 stays -5 and counts as muted, just as
        // 0 does.
        EXPECT_EQ(users.SoundVolume(), c.volume);
        EXPECT_EQ(users.IsSound(), c.muted) << c.volume;
    }
    // The volume is 100 at this point, so the flag can be set without touching the volume.
    users.SetIsSound(true);
    EXPECT_TRUE(users.IsSound());
    EXPECT_FALSE(start.SavePending()) << "the sound setters ask for no save";

    ASSERT_TRUE(users.IsFrist());
    // The flag goes one way, from true to false. Only that change asks for a save; setting it back
    // to true is ignored.
    users.SetIsFrist(false);
    EXPECT_FALSE(users.IsFrist());
    EXPECT_TRUE(start.SavePending());
    // Clears the pending save, so the check after the next setter speaks for that setter alone.
    start.Sweep();
    users.SetIsFrist(true);
    EXPECT_FALSE(users.IsFrist()) << "cleared once, it stays cleared";
    EXPECT_FALSE(start.SavePending());

    ASSERT_FALSE(users.IsGuide());
    // Also one way, but in the other direction: from false to true.
    users.SetIsGuide(true);
    EXPECT_TRUE(users.IsGuide());
    EXPECT_TRUE(start.SavePending());
    start.Sweep();
    users.SetIsGuide(false);
    EXPECT_TRUE(users.IsGuide());
    EXPECT_FALSE(start.SavePending());
}

TEST_F(VTUserDataManagerTest, TipAndAnswerUnlockRaiseTheEventAndSave) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    int raised = 0;
    // Counts the events. The handler below is built from this lambda's address, so the lambda has
    // to stay alive while events can be raised.
    auto onTip = [&raised](const std::string&, RZArgs) { ++raised; };
    RZEventManager::SP().AddEvent(VTEvent::VTUI_GameUI_UpdateTipBtn, RZEventHandler::FromCallable(&onTip), &raised);

    users.ChangeLevelDataTip("s2");  // closed: ignored
    users.ChangeLevelDataAnswer("s2");
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(start.SavePending());

    // Tip and answer raise the same event, so the count goes from 0 to 1 here and to 2 with the
    // answer, while each call sets only its own flag.
    users.ChangeLevelDataTip("s1");
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(users.GetLevelData("s1")->IsTip);
    EXPECT_FALSE(users.GetLevelData("s1")->IsAnswer);
    users.ChangeLevelDataAnswer("s1");
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(users.GetLevelData("s1")->IsAnswer);
    // One Sweep writes both changes.
    start.Sweep();
    EXPECT_NE(SavedText().find(R"("s1":{"ID":"s1","Type":1,"IsTip":true,"IsAnswer":true})"), std::string::npos);
}

TEST_F(VTUserDataManagerTest, AchievementsAreAppendedInOrder) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    EXPECT_FALSE(users.IsAchievement(4));
    // 4 goes in before 2, so a sorted list would read [2,4] and fail the check on the file.
    users.SetAchievement(4);
    users.SetAchievement(2);
    EXPECT_TRUE(users.IsAchievement(4));
    EXPECT_TRUE(start.SavePending());
    start.Sweep();
    EXPECT_NE(SavedText().find(R"("Achievements":[4,2])"), std::string::npos);
}

TEST_F(VTUserDataManagerTest, GetLevelDataReturnsACopy) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    auto copy = users.GetLevelData("s1");
    ASSERT_TRUE(copy.has_value());
    // These edits touch the local copy only; progress changes go through the manager's own
    // methods.
    copy->Type = 2;
    copy->IsTip = true;
    EXPECT_EQ(users.GetLevelData("s1")->Type, 1);
    EXPECT_FALSE(users.GetLevelData("s1")->IsTip);
    EXPECT_FALSE(users.GetLevelData("s4").has_value());
}

TEST_F(VTUserDataManagerTest, ProgressSurvivesARestartAndSetsTheVolumes) {
    struct VolumeCase {
        const char* document;
        int expected;
    };
    // The first document is muted, so its volume of 60 reaches the audio as 0. The second is not,
    // and its 45 is passed on unchanged.
    const VolumeCase cases[] = {
        {R"({"SoundVolume":60,"IsSound":true,"Levels":{"s2":{"ID":"s2","Type":2}},"IsFirst":true})", 0},
        {R"({"SoundVolume":45,"IsSound":false,"Levels":{"s2":{"ID":"s2","Type":2}}})", 45},
    };
    for (const auto& c : cases) {
        WriteSave(c.document);
        GameStart start(assets, data);
        // Starts from a value neither case expects, so 0 or 45 can only come from the load.
        RZAudioManager::SP().SetMusicVolume(100);
        RZAudioManager::SP().SetSoundVolume(100);
        start.Users().Init();
        EXPECT_EQ(RZAudioManager::SP().MusicVolume(), c.expected);
        EXPECT_EQ(RZAudioManager::SP().SoundVolume(), c.expected);
        EXPECT_EQ(start.Users().GetLevelData("s2")->Type, 2);
        EXPECT_FALSE(start.Users().GetLevelData("s1").has_value()) << "a loaded file is not replaced by first-run progress";
    }
}

TEST_F(VTUserDataManagerTest, FirstRunLeavesTheAudioVolumesAlone) {
    GameStart start(assets, data);
    // Music and sound get different values, so a mix-up of the two would show as well.
    RZAudioManager::SP().SetMusicVolume(100);
    RZAudioManager::SP().SetSoundVolume(90);
    start.Users().Init();
    EXPECT_EQ(RZAudioManager::SP().MusicVolume(), 100);
    EXPECT_EQ(RZAudioManager::SP().SoundVolume(), 90);
}

// Records the volumes it is given.
struct VolumeLog : IRZAudioVolumes {
    // Keeps the calls in order with their target, so the test can tell a missing, extra or swapped
    // call.
    std::vector<std::string> calls;
    void SetMusicVolume(int32_t percent) override { calls.push_back("music " + std::to_string(percent)); }
    void SetSoundVolume(int32_t percent) override { calls.push_back("sound " + std::to_string(percent)); }
};

// The data reaches the audio only through what its run was given.
TEST_F(VTUserDataManagerTest, LoadedVolumesGoToTheRunsVolumesOnly) {
    WriteSave(R"({"SoundVolume":45,"IsSound":false,"Levels":{"s2":{"ID":"s2","Type":2}}})");
    // Shared with the first run but also held here, so it outlives that run and can show whether
    // the second one still calls it.
    auto log = std::make_shared<VolumeLog>();
    {
        GameStart start(assets, data, /*withAudio=*/false);
        // Must be in place before Init, since that is when the loaded volumes are handed on.
        RZRunServices::Provide<IRZAudioVolumes>(start.Run(), log);
        start.Users().Init();
        EXPECT_EQ(log->calls, (std::vector<std::string>{"music 45", "sound 45"}));
        EXPECT_EQ(RZAudioManager::Find(), nullptr) << "the data made an audio manager of its own";
    }
    // This run is given no volumes at all, and the save must load regardless.
    GameStart start(assets, data, /*withAudio=*/false);
    start.Users().Init();
    EXPECT_EQ(start.Users().GetLevelData("s2")->Type, 2) << "loads without any audio";
    EXPECT_EQ(RZAudioManager::Find(), nullptr);
    EXPECT_EQ(log->calls.size(), 2u) << "an earlier run's volumes were used";
}

TEST_F(VTUserDataManagerTest, SeveralChangesInAFrameAreOneSave) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    // Taken after Init, whose own write would otherwise count as a change.
    auto before = fs::last_write_time(SaveFile());
    users.SetAchievement(1);
    users.ChangeLevelDataTip("s1");
    users.ChangeLevelDataType("s1");
    // Nothing is written until the sweep.
    EXPECT_EQ(fs::last_write_time(SaveFile()), before);
    // Backs up the time comparison, because two writes close together may carry the same file
    // time.
    EXPECT_EQ(SavedText().find("\"Achievements\":[1]"), std::string::npos);
    start.Sweep();
    EXPECT_NE(SavedText().find("\"Achievements\":[1]"), std::string::npos);
    EXPECT_FALSE(start.SavePending());
}

// Ways to spoil a save. A new value also needs an entry in the test's loop and a case in its
// switch, as neither picks it up by itself.
enum class Damage {
    Truncated,
    BitFlipped,
    Empty,
    WrongKey,
    NotJson,
    WrongShape,
    NumberOverflow,
    // Deciphers and is JSON, but is not progress.
    EmptyObject,
    OnlyUnknownMembers,
    NotAnObject,
};

TEST_F(VTUserDataManagerTest, DamagedSaveStartsWithTheBackupOrFirstRunAndIsKept) {
    for (Damage damage : {Damage::Truncated, Damage::BitFlipped, Damage::Empty, Damage::WrongKey,
                          Damage::NotJson, Damage::WrongShape, Damage::NumberOverflow, Damage::EmptyObject,
                          Damage::OnlyUnknownMembers, Damage::NotAnObject}) {
        for (bool withBackup : {true, false}) {
            // Gives the round a number for failure messages: the damage index times 10, plus 1
            // with a backup. WrongKey with a backup, for example, is 31.
            SCOPED_TRACE(static_cast<int>(damage) * 10 + withBackup);
            // The rounds share one folder, and corrupt copies left from earlier ones would spoil
            // the count of kept files.
            for (auto& entry : fs::directory_iterator(data.Path())) fs::remove(entry.path());
            {
                // The inner block ends this game before its save is damaged, so the damage is met
                // by a fresh start.
                GameStart start(assets, data);
                start.Users().Init();
                if (withBackup) {
                    // A second save makes the first one the backup.
                    start.Users().ChangeLevelDataType("s1");
                    start.Sweep();
                } else {
                    fs::remove(SaveFile().string() + ".bak");
                }
            }
            std::string bytes = test_support::ReadFileText(SaveFile());
            switch (damage) {
                // Half of the encrypted bytes are lost, so the length changes too.
                case Damage::Truncated: bytes.resize(bytes.size() / 2); break;
                // One changed bit, with the length left as it was.
                case Damage::BitFlipped: bytes[5] ^= 0x01; break;
                case Damage::Empty: bytes.clear(); break;
                // Well-formed progress encrypted under another identifier, so only the key is
                // wrong.
                case Damage::WrongKey: bytes = ToText(RZEncrypt::Encrypt("{\"IsFirst\":true}", "other.app")); break;
                case Damage::NotJson: bytes = ToText(RZEncrypt::Encrypt("{\"IsFirst\":tr", kIdentifier)); break;
                // Valid JSON, but Levels is an array where an object keyed by id belongs.
                case Damage::WrongShape: bytes = ToText(RZEncrypt::Encrypt("{\"Levels\":[1]}", kIdentifier)); break;
                case Damage::NumberOverflow:
                    // Correct JSON grammar, but 1e400 is beyond the range of a double, which ends
                    // near 1.8e308.
                    bytes = ToText(RZEncrypt::Encrypt("{\"SoundVolume\":1e400}", kIdentifier));
                    break;
                case Damage::EmptyObject: bytes = ToText(RZEncrypt::Encrypt("{}", kIdentifier)); break;
                case Damage::OnlyUnknownMembers:
                    // "levels" in lower case does not count as Levels, so no progress member is
                    // present.
                    bytes = ToText(RZEncrypt::Encrypt(R"({"Coins":5,"levels":{}})", kIdentifier));
                    break;
                case Damage::NotAnObject: bytes = ToText(RZEncrypt::Encrypt("\"progress\"", kIdentifier)); break;
            }
            test_support::WriteFileText(SaveFile(), bytes);

            GameStart start(assets, data);
            LogCapture log;
            start.Users().Init();
            // The first save holds s1 open; the second (now damaged) s1 won and s2 open.
            ASSERT_TRUE(start.Users().GetLevelData("s1").has_value());
            // Type 2 or an open "s2" would mean the damaged save was used. The backup and
            // first-run progress agree on these values, so one set of checks fits both rounds.
            EXPECT_EQ(start.Users().GetLevelData("s1")->Type, 1);
            EXPECT_FALSE(start.Users().GetLevelData("s2").has_value());
            EXPECT_TRUE(log.Contains("damaged"));
            // The bad file is kept as it was, under a new name.
            int kept = 0;
            for (auto& entry : fs::directory_iterator(data.Path())) {
                // rfind from position 0 can match only at the start, which makes this a prefix
                // test.
                if (entry.path().filename().string().rfind("UserData.rezo.corrupt-", 0) == 0) {
                    ++kept;
                    EXPECT_EQ(test_support::ReadFileText(entry.path()), bytes);
                }
            }
            EXPECT_EQ(kept, 1);
            // And the game has a good save file again.
            auto saved = RZEncrypt::DecryptToString(ToBytes(test_support::ReadFileText(SaveFile())), kIdentifier);
            ASSERT_TRUE(saved.has_value());
            EXPECT_NE(saved->find(R"("s1":{"ID":"s1","Type":1)"), std::string::npos);
        }
    }
}

// Tells whether a save was set aside as damaged, which a partial but valid document must not
// cause.
bool HasCorruptCopy(const fs::path& folder) {
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("UserData.rezo.corrupt-", 0) == 0) return true;
    return false;
}

// One progress member is enough to make a document progress; the others keep their defaults.
TEST_F(VTUserDataManagerTest, ADocumentWithAnyProgressMemberLoadsWithDefaultsForTheRest) {
    struct PartialCase {
        const char* document;
        bool isGuide;
        int volume;
        std::vector<std::string> open;
    };
    // The expected values are the defaults (false, 0, no levels) except for the member the
    // document gives. Coins is unknown, yet does no harm next to a known member.
    const PartialCase cases[] = {
        {R"({"IsGuide":true})", true, 0, {}},
        {R"({"SoundVolume":30,"Coins":5})", false, 30, {}},
        {R"({"Levels":{"s3":{"ID":"s3","Type":1}}})", false, 0, {"s3"}},
        {R"({"Achievements":[]})", false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        for (auto& entry : fs::directory_iterator(data.Path())) fs::remove(entry.path());
        WriteSave(c.document);
        GameStart start(assets, data);
        LogCapture log;
        start.Users().Init();
        // First-run progress has IsFirst set to true, whereas a document without the member loads
        // it as false, so this tells the two apart.
        EXPECT_FALSE(start.Users().IsFrist()) << "loaded, not the first-run progress";
        EXPECT_EQ(start.Users().IsGuide(), c.isGuide);
        EXPECT_EQ(start.Users().SoundVolume(), c.volume);
        EXPECT_EQ(OpenIds(start.Users()), c.open);
        EXPECT_FALSE(HasCorruptCopy(data.Path()));
        EXPECT_FALSE(log.Contains("damaged"));
    }
}

// Something that is not a file where the backup goes: later saves still land.
TEST_F(VTUserDataManagerTest, ABackupThatCannotBeRefreshedDoesNotStopLaterSaves) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    const fs::path backup = SaveFile().string() + ".bak";
    // A directory under the backup's name keeps a file from being put there.
    fs::create_directory(backup);
    LogCapture log;
    users.ChangeLevelDataType("s1");
    start.Sweep();
    EXPECT_NE(SavedText().find(R"("s1":{"ID":"s1","Type":2)"), std::string::npos) << SavedText();
    // A second change brings a second save, and with it a second failed backup that must stay out
    // of the log.
    users.SetAchievement(7);
    start.Sweep();
    EXPECT_NE(SavedText().find(R"("Achievements":[7])"), std::string::npos) << SavedText();
    size_t told = 0;
    for (const auto& line : log.Lines()) told += line.text.find(backup.string()) != std::string::npos;
    EXPECT_EQ(told, 1u) << "said once, not on every save";
    EXPECT_TRUE(fs::is_directory(backup));
}

TEST_F(VTUserDataManagerTest, OpenAllOpensEveryLevelWithTipsAndAnswers) {
    GameStart start(assets, data);
    auto& users = start.Users();
    users.Init();
    // Set first so that the empty list below shows OpenAll starting progress afresh rather than
    // adding to it.
    users.SetAchievement(3);
    users.OpenAll();
    EXPECT_EQ(users.Data().Levels.size(), 5u);
    for (const auto& [id, level] : users.Data().Levels) {
        EXPECT_EQ(level.Type, 1);
        EXPECT_TRUE(level.IsTip && level.IsAnswer);
    }
    EXPECT_TRUE(users.Data().Achievements.empty());
    // Read without a Sweep, since OpenAll writes the file itself.
    EXPECT_NE(SavedText().find(R"("s5":{"ID":"s5","Type":1,"IsTip":true,"IsAnswer":true})"), std::string::npos);
}

}  // namespace
