#include "game/data/save_file_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "save_test_support.h"

namespace {

using escape::SaveFileStore;
using escape::test_support::ReadFileText;
using escape::test_support::TempFolder;
using escape::test_support::WriteFileText;
namespace fs = std::filesystem;

escape::Bytes B(const std::string& s) { return escape::ToBytes(s); }

size_t LinesMentioning(const escape::LogCapture& log, const std::string& fragment) {
    return static_cast<size_t>(
        std::count_if(log.Lines().begin(), log.Lines().end(),
                      [&](const escape::LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

// Something that is not a file sits where the backup (or its temporary copy)
// goes, so the backup cannot be refreshed: the new content must still land,
// and the log says so once, not on every save.
TEST(SaveFileStore, BlockedBackupDoesNotStopTheSave) {
    for (const char* blocked : {".bak", ".bak.tmp"}) {
        SCOPED_TRACE(blocked);
        TempFolder folder;
        const fs::path file = folder.Path() / "UserData.rezo";
        const fs::path blocker = file.string() + blocked;
        SaveFileStore store;
        ASSERT_TRUE(store.Write(file, B("one"), {}));
        fs::create_directory(blocker);

        escape::LogCapture log;
        EXPECT_TRUE(store.Write(file, B("two"), {}));
        EXPECT_TRUE(store.Write(file, B("three"), {}));
        EXPECT_EQ(ReadFileText(file), "three");
        EXPECT_EQ(LinesMentioning(log, "backup"), 1u);
        EXPECT_TRUE(fs::is_directory(blocker)) << "what is in the way is not ours to remove";
        EXPECT_FALSE(fs::exists(SaveFileStore::TempOf(file)));

        // Once the way is clear the backup follows again; a new blockage is told again.
        fs::remove(blocker);
        EXPECT_TRUE(store.Write(file, B("four"), {}));
        EXPECT_EQ(ReadFileText(SaveFileStore::BackupOf(file)), "three");
        fs::remove(blocker);  // the refreshed backup itself, in the ".bak" case
        fs::create_directory(blocker);
        EXPECT_TRUE(store.Write(file, B("five"), {}));
        EXPECT_EQ(ReadFileText(file), "five");
        EXPECT_EQ(LinesMentioning(log, "backup"), 2u);
    }
}

std::vector<std::string> CorruptNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct RetentionCase {
    const char* what;
    std::vector<std::string> before;  // corrupt files already there
    std::vector<std::string> after;   // what is left besides the new one
};

TEST(SaveFileStore, MoveAsideKeepsTheNewestFiveDamagedFiles) {
    const std::string p = "UserData.rezo.corrupt-";
    const RetentionCase cases[] = {
        {"fewer than five",
         {p + "20200101T000000Z", p + "20200102T000000Z"},
         {p + "20200101T000000Z", p + "20200102T000000Z"}},
        {"by date",
         {p + "20200104T000000Z", p + "20200101T000000Z", p + "20200106T000000Z", p + "20200103T000000Z",
          p + "20200105T000000Z", p + "20200102T000000Z"},
         {p + "20200103T000000Z", p + "20200104T000000Z", p + "20200105T000000Z", p + "20200106T000000Z"}},
        // Several in one second are numbered from 2: "-10" comes after "-9".
        {"by number within a second",
         {p + "20190101T000000Z", p + "20200101T000000Z", p + "20200101T000000Z-2", p + "20200101T000000Z-9",
          p + "20200101T000000Z-10", p + "20200101T000000Z-11"},
         {p + "20200101T000000Z-10", p + "20200101T000000Z-11", p + "20200101T000000Z-2",
          p + "20200101T000000Z-9"}},
        // Only this file's damaged copies in the stamped form are counted.
        {"other names left alone",
         {p + "notes", "Other.rezo.corrupt-20000101T000000Z", p + "20200101T000000Z", p + "20200102T000000Z",
          p + "20200103T000000Z", p + "20200104T000000Z", p + "20200105T000000Z"},
         {"Other.rezo.corrupt-20000101T000000Z", p + "20200102T000000Z", p + "20200103T000000Z",
          p + "20200104T000000Z", p + "20200105T000000Z", p + "notes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path file = folder.Path() / "UserData.rezo";
        for (const auto& name : c.before) WriteFileText(folder.Path() / name, name);
        WriteFileText(file, "damaged");
        SaveFileStore store;
        auto moved = store.MoveAside(file);
        ASSERT_TRUE(moved.has_value());
        EXPECT_EQ(ReadFileText(*moved), "damaged");
        std::vector<std::string> expected = c.after;
        expected.push_back(moved->filename().string());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(CorruptNames(folder.Path()), expected);
    }
}

TEST(SaveFileStore, RepeatedMovesInOneSecondKeepTheLatestFive) {
    TempFolder folder;
    const fs::path file = folder.Path() / "UserData.rezo";
    SaveFileStore store;
    std::vector<fs::path> moved;
    for (int i = 0; i < 12; ++i) {
        WriteFileText(file, "damaged " + std::to_string(i));
        auto to = store.MoveAside(file);
        ASSERT_TRUE(to.has_value());
        moved.push_back(*to);
    }
    EXPECT_EQ(CorruptNames(folder.Path()).size(), 5u);
    // A second boundary may fall between the moves, but the last five are always the newest.
    for (size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(fs::exists(moved[i]), i >= moved.size() - 5) << i;
    EXPECT_EQ(ReadFileText(moved.back()), "damaged 11");
}

}  // namespace
