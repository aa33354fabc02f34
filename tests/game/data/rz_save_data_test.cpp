/*
 * Checks how encrypted saves are written, read back and recovered, using real files in a temporary
 * folder. Each test opens a run whose dataDir lies in that folder, fetches the RZSaveData
 * singleton and gives it the key with Init before any read or write. WriteData fills the main file
 * and keeps the previous readable content under the same name plus .bak. ReadData returns the text
 * of one named file, while ReadDataSafely also applies a check to the text, moves a damaged main
 * file aside and falls back to the backup. Tests that imitate a restart close the first run before
 * opening a second on the same folder.
 */
#include "game/data/rz_save_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/data/rz_encrypt.h"
#include "save_test_support.h"

namespace {

using escape::RZSaveData;
using escape::SaveSource;
using escape::test_support::ReadFileText;
using escape::test_support::TempFolder;
using escape::test_support::WriteFileText;
namespace fs = std::filesystem;

constexpr const char* kKey = "com.rz.escape";
constexpr const char* kName = "UserData.rezo";

escape::RunOptions OptionsFor(const TempFolder& folder) {
    escape::RunOptions o;
    o.dataDir = folder.Path();
    return o;
}

// With position 0, rfind can match only at the very start, so this is a prefix test: {"v":9}
// passes and [1,2] does not.
bool IsProgress(const std::string& text) { return text.rfind("{\"v\":", 0) == 0; }

TEST(RZSaveData, WritesTheEnciphertextAndNothingElse) {
    TempFolder folder;
    escape::RunContext run(OptionsFor(folder));
    auto& save = RZSaveData::SP();
    save.Init(kKey);
    ASSERT_TRUE(save.WriteData(kName, "hello"));
    std::string onDisk = ReadFileText(folder.Path() / kName);
    // Five bytes of text become twelve on disk. The next check compares them with a fresh Encrypt
    // call, so equal text and key must give equal bytes.
    EXPECT_EQ(onDisk.size(), 12u);
    EXPECT_EQ(escape::ToBytes(onDisk), escape::RZEncrypt::Encrypt("hello", kKey));
    EXPECT_EQ(save.ReadData(kName), "hello");
    EXPECT_TRUE(save.isExists(kName));
}

TEST(RZSaveData, EmptyTextGivesAnEmptyFileThatReadsBackEmpty) {
    TempFolder folder;
    escape::RunContext run(OptionsFor(folder));
    auto& save = RZSaveData::SP();
    save.Init(kKey);
    ASSERT_TRUE(save.WriteData(kName, ""));
    EXPECT_EQ(fs::file_size(folder.Path() / kName), 0u);
    EXPECT_EQ(save.ReadData(kName), "");
}

TEST(RZSaveData, MissingFileReadsEmptyAndCreatesNothing) {
    TempFolder folder;
    escape::RunContext run(OptionsFor(folder));
    auto& save = RZSaveData::SP();
    save.Init(kKey);
    EXPECT_FALSE(save.isExists("Nothing.rezo"));
    // A missing file and an empty one both read as an empty string; only isExists tells them
    // apart.
    EXPECT_EQ(save.ReadData("Nothing.rezo"), "");
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(RZSaveData, CreatesTheDataFolderAndKeepsThePreviousSaveAsBackup) {
    TempFolder folder;
    escape::RunOptions o;
    o.dataDir = folder.Path() / "not" / "there";
    escape::RunContext run(o);
    auto& save = RZSaveData::SP();
    save.Init(kKey);
    ASSERT_TRUE(save.WriteData(kName, "first"));
    ASSERT_TRUE(save.WriteData(kName, "second"));
    EXPECT_EQ(save.ReadData(kName), "second");
    EXPECT_EQ(save.ReadData(std::string(kName) + ".bak"), "first");
    EXPECT_FALSE(fs::exists(o.dataDir / (std::string(kName) + ".tmp")));
}

TEST(RZSaveData, DamagedFileDoesNotPushOutTheGoodBackup) {
    TempFolder folder;
    escape::RunContext run(OptionsFor(folder));
    auto& save = RZSaveData::SP();
    save.Init(kKey);
    ASSERT_TRUE(save.WriteData(kName, "good one"));
    ASSERT_TRUE(save.WriteData(kName, "good two"));
    // At this point the main file holds "good two" and the backup "good one". The garbage replaces
    // "good two", so the next save must not copy the main file over the backup, or no readable
    // older save would remain.
    WriteFileText(folder.Path() / kName, "garbage!garbage!");
    ASSERT_TRUE(save.WriteData(kName, "three"));
    EXPECT_EQ(save.ReadData(std::string(kName) + ".bak"), "good one");
    EXPECT_EQ(save.ReadData(kName), "three");
}

// Each step of a save fails in turn (a crash there): afterwards the old or the
// new progress must still be readable, on a first save and on a later one.
TEST(RZSaveData, InterruptedSaveLeavesOldOrNewProgress) {
    for (bool hadSave : {false, true}) {
        int failAt = 1;
        // The loop has no end condition: it stops at the first failAt beyond the last step of a
        // save, when nothing fails. A save of three steps would end it with failAt at 4, the
        // smallest value the final check accepts.
        for (;; ++failAt) {
            TempFolder folder;
            {
                escape::RunContext run(OptionsFor(folder));
                auto& save = RZSaveData::SP();
                save.Init(kKey);
                if (hadSave) {
                    ASSERT_TRUE(save.WriteData(kName, "{\"v\":0}"));
                    // Now the main file holds v 1 and the backup v 0. Loading v 0 later fails the
                    // test, because a finished save would be lost.
                    ASSERT_TRUE(save.WriteData(kName, "{\"v\":1}"));
                }
                auto failing = std::make_shared<escape::test_support::FailingFileSystem>(failAt);
                // Installed after the good saves, so failAt counts only the steps of the save
                // being tested.
                save.Store().SetFileSystem(failing);
                escape::LogCapture quiet;
                bool ok = save.WriteData(kName, "{\"v\":2}");
                if (!failing->Failed()) {
                    EXPECT_TRUE(ok);
                    break;
                }
                EXPECT_FALSE(ok) << "a failed step must not be reported as a saved game, step " << failAt;
            }
            // The next start of the game.
            escape::RunContext run(OptionsFor(folder));
            auto& save = RZSaveData::SP();
            save.Init(kKey);
            escape::LogCapture quiet;
            auto load = save.ReadDataSafely(kName, IsProgress);
            if (hadSave) {
                ASSERT_NE(load.from, SaveSource::None) << "progress lost at step " << failAt;
                EXPECT_TRUE(load.text == "{\"v\":1}" || load.text == "{\"v\":2}") << load.text << " step " << failAt;
            } else {
                // With no earlier save, finding nothing is acceptable, but text that does load
                // must be the complete new progress.
                EXPECT_TRUE(load.from == SaveSource::None || load.text == "{\"v\":2}") << "step " << failAt;
            }
            // A failing write leaves half of its bytes behind. They must never end up under the
            // main name, where they would count as damage.
            EXPECT_FALSE(load.mainDamaged) << "step " << failAt;
        }
        EXPECT_GT(failAt, 3) << "the save should take several steps";
    }
}

enum class Damage { Truncated, BitFlipped, Empty, WrongKey, NotProgress };

struct DamageCase {
    Damage damage;
    bool withBackup;
};

class RZSaveDataDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RZSaveDataDamage, BadFileIsKeptAndTheBackupUsedWhenThereIsOne) {
    const DamageCase c = GetParam();
    TempFolder folder;
    const fs::path file = folder.Path() / kName;
    {
        escape::RunContext run(OptionsFor(folder));
        auto& save = RZSaveData::SP();
        save.Init(kKey);
        if (c.withBackup) {
            ASSERT_TRUE(save.WriteData(kName, "{\"v\":1,\"pad\":\"backup copy\"}"));
        }
        // With a backup wanted, this is the second save and pushes v 1 into the backup. Otherwise
        // it is the first, and no backup exists.
        ASSERT_TRUE(save.WriteData(kName, "{\"v\":2,\"pad\":\"the main file\"}"));
    }
    std::string bytes = ReadFileText(file);
    switch (c.damage) {
        case Damage::Truncated: bytes.resize(bytes.size() - 5); break;
        case Damage::BitFlipped: bytes[bytes.size() / 2] ^= 0x04; break;
        // ReadData accepts an empty file as empty text, but here it fails IsProgress and must be
        // treated as damage.
        case Damage::Empty: bytes.clear(); break;
        // The text would pass IsProgress if it could be decrypted, so this case depends on the key
        // alone. The next one is the reverse: the key is right and only IsProgress refuses the
        // text.
        case Damage::WrongKey: bytes = escape::ToText(escape::RZEncrypt::Encrypt("{\"v\":9}", "other.key")); break;
        case Damage::NotProgress: bytes = escape::ToText(escape::RZEncrypt::Encrypt("[1,2]", kKey)); break;
    }
    WriteFileText(file, bytes);

    escape::RunContext run(OptionsFor(folder));
    auto& save = RZSaveData::SP();
    save.Init(kKey);
    escape::LogCapture log;
    auto load = save.ReadDataSafely(kName, IsProgress);
    EXPECT_TRUE(load.mainDamaged);
    ASSERT_TRUE(load.movedAside.has_value());
    EXPECT_EQ(ReadFileText(*load.movedAside), bytes) << "the damaged file is kept as it was";
    EXPECT_NE(load.movedAside->filename().string().find("UserData.rezo.corrupt-"), std::string::npos);
    // The file is moved, not copied, and the backup is not put in its place, so the main name
    // stays free until the next save.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(log.Contains("damaged"));
    if (c.withBackup) {
        EXPECT_EQ(load.from, SaveSource::Backup);
        EXPECT_EQ(load.text, "{\"v\":1,\"pad\":\"backup copy\"}");
    } else {
        EXPECT_EQ(load.from, SaveSource::None);
        EXPECT_EQ(load.text, "");
    }
}

// A new Damage value needs an entry here as well as a case in the switch, otherwise it is never
// run.
INSTANTIATE_TEST_SUITE_P(Cases, RZSaveDataDamage,
                         ::testing::Values(DamageCase{Damage::Truncated, true}, DamageCase{Damage::Truncated, false},
                                           DamageCase{Damage::BitFlipped, true}, DamageCase{Damage::BitFlipped, false},
                                           DamageCase{Damage::Empty, true}, DamageCase{Damage::Empty, false},
                                           DamageCase{Damage::WrongKey, true}, DamageCase{Damage::WrongKey, false},
                                           DamageCase{Damage::NotProgress, true}));

TEST(RZSaveData, MissingMainFileFallsBackToTheBackup) {
    TempFolder folder;
    escape::RunContext run(OptionsFor(folder));
    auto& save = RZSaveData::SP();
    save.Init(kKey);
    ASSERT_TRUE(save.WriteData(kName, "{\"v\":1}"));
    ASSERT_TRUE(save.WriteData(kName, "{\"v\":2}"));
    // Absence is not damage: the backup is used, but mainDamaged stays false.
    fs::remove(folder.Path() / kName);
    escape::LogCapture quiet;
    auto load = save.ReadDataSafely(kName, IsProgress);
    EXPECT_EQ(load.from, SaveSource::Backup);
    EXPECT_EQ(load.text, "{\"v\":1}");
    EXPECT_FALSE(load.mainDamaged);
}

}  // namespace
