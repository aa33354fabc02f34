// A save that the file system refuses: the disk is full, the data folder is
// read-only, something that is not a file stands where a file of the save
// goes, or any one step of the save fails. Each time the save says so, the
// game goes on, and the next start finds the progress saved before.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "game/data/rz_save_data.h"
#include "game_start.h"

namespace {

using namespace escape;
using test_support::GameStart;
namespace fs = std::filesystem;

constexpr const char* kNotSaved = "could not be written";

class SaveFailure : public ::testing::Test {
protected:
    test_support::TempFolder assets{"escape-fail-assets"};
    test_support::TempFolder root{"escape-fail-data"};
    fs::path data = root.Path() / "data";

    void SetUp() override {
        test_support::WriteGameConfig(assets.Path(), 0, 3);
        // The progress before: s1 won, s2 open.
        GameStart start(assets.Path(), data, false);
        LogCapture quiet;
        start.Users().Init();
        start.Users().ChangeLevelDataType("s1");
        start.Sweep();
        ASSERT_TRUE(fs::is_regular_file(data / "UserData.rezo"));
    }

    // One more start that earns an achievement and saves; true when the save reported its failure.
    bool SaveRefused() {
        GameStart start(assets.Path(), data, false);
        LogCapture log;
        start.Users().Init();
        start.Users().SetAchievement(9);
        start.Sweep();
        EXPECT_TRUE(start.Users().IsAchievement(9)) << "the running game keeps what it could not save";
        return log.Contains(kNotSaved);
    }

    // The next start finds the progress from before.
    void ExpectOldProgress() {
        GameStart start(assets.Path(), data, false);
        LogCapture quiet;
        start.Users().Init();
        auto s1 = start.Users().GetLevelData("s1");
        ASSERT_TRUE(s1.has_value());
        EXPECT_EQ(s1->Type, 2);
        EXPECT_TRUE(start.Users().GetLevelData("s2").has_value());
        EXPECT_FALSE(start.Users().IsAchievement(9));
    }

    // Runs `body` in a child process (for limits and identities the test
    // process must not take on); the child's exit code.
    static int InChild(const std::function<int()>& body) {
        pid_t child = ::fork();
        if (child == 0) ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

TEST_F(SaveFailure, ADiskWithoutRoomKeepsTheOldProgress) {
    int code = InChild([this] {
        // Writes beyond the limit fail with EFBIG instead of a signal, as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        return SaveRefused() ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the save must report that it failed (1: not reported)";
    ExpectOldProgress();
}

TEST_F(SaveFailure, AReadOnlyDataFolderKeepsTheOldProgress) {
    // Root writes anywhere: the child then gives up its rights, and needs to reach the folders.
    fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(assets.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int code = InChild([this] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
        return SaveRefused() ? 0 : 1;
    });
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(code, 0) << "the save must report that it failed (1: not reported)";
    ExpectOldProgress();
}

// Something that is not a file where the save writes first (its temporary
// file), or where the data folder should be.
TEST_F(SaveFailure, AFolderOrFileInTheWayKeepsTheOldProgress) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> block;
        std::function<void(const fs::path&)> unblock;
    };
    const Case cases[] = {
        {"a folder at the temporary file", [](const fs::path& d) { fs::create_directory(d / "UserData.rezo.tmp"); },
         [](const fs::path& d) { fs::remove(d / "UserData.rezo.tmp"); }},
        {"a folder with a file inside at the temporary file",
         [](const fs::path& d) {
             fs::create_directory(d / "UserData.rezo.tmp");
             test_support::WriteFileText(d / "UserData.rezo.tmp" / "x", "x");
         },
         [](const fs::path& d) { fs::remove_all(d / "UserData.rezo.tmp"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.block(data);
        EXPECT_TRUE(SaveRefused());
        EXPECT_TRUE(fs::exists(data / "UserData.rezo.tmp")) << "what was in the way is left alone";
        c.unblock(data);
        ExpectOldProgress();
    }
}

TEST_F(SaveFailure, AFolderWhereTheSaveFileGoesIsReportedAndLeftAlone) {
    fs::remove(data / "UserData.rezo");
    fs::remove(data / "UserData.rezo.bak");
    fs::create_directory(data / "UserData.rezo");
    test_support::WriteFileText(data / "UserData.rezo" / "keep", "mine");
    EXPECT_TRUE(SaveRefused());
    EXPECT_EQ(test_support::ReadFileText(data / "UserData.rezo" / "keep"), "mine");
}

TEST_F(SaveFailure, AFileWhereTheDataFolderGoesIsReported) {
    const fs::path blocked = root.Path() / "blocked";
    test_support::WriteFileText(blocked, "not a folder");
    GameStart start(assets.Path(), blocked / "data", false);
    LogCapture log;
    start.Users().Init();  // first-run progress, saved at once
    EXPECT_TRUE(log.Contains(kNotSaved));
    EXPECT_TRUE(start.Users().GetLevelData("s1").has_value()) << "the game plays on with the first-run progress";
    EXPECT_EQ(test_support::ReadFileText(blocked), "not a folder");
}

// Each step of the save in turn fails (and, as after a crash there, every step after it).
TEST_F(SaveFailure, EachFailingStepKeepsTheOldProgress) {
    int failAt = 1;
    for (;; ++failAt) {
        SCOPED_TRACE("step " + std::to_string(failAt));
        auto failing = std::make_shared<test_support::FailingFileSystem>(failAt);
        bool reported = false;
        {
            GameStart start(assets.Path(), data, false);
            LogCapture log;
            start.Users().Init();
            RZSaveData::SP().Store().SetFileSystem(failing);
            start.Users().SetAchievement(9);
            start.Sweep();
            reported = log.Contains(kNotSaved);
        }
        if (!failing->Failed()) {
            EXPECT_FALSE(reported);
            break;
        }
        EXPECT_TRUE(reported);
        {
            GameStart start(assets.Path(), data, false);
            LogCapture log;
            start.Users().Init();
            // The failed save may have got its new file in place (only the last folder sync failed).
            if (!start.Users().IsAchievement(9)) {
                ASSERT_TRUE(start.Users().GetLevelData("s2").has_value());
                EXPECT_EQ(start.Users().GetLevelData("s1")->Type, 2);
            }
            EXPECT_FALSE(log.Contains("damaged"));
        }
        // Back to the progress from before for the next step.
        fs::remove_all(data);
        SetUp();
    }
    EXPECT_GT(failAt, 3) << "a save takes several steps";
}

}  // namespace
