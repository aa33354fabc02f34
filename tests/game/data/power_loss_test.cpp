// Power loss while saving: a child process saves the progress in a loop and is
// killed with SIGKILL at random moments; after every kill the game's loader
// must find the last progress the child had saved or the one it was saving,
// never less, and never a damaged file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "game_start.h"

namespace {

using namespace escape;
using test_support::GameStart;
namespace fs = std::filesystem;

// The child: loads the progress, then earns one achievement after another,
// each saved at once; after every completed save it tells the parent how many
// achievements the file now holds.
[[noreturn]] void SaveForever(const fs::path& assets, const fs::path& data, int reportFd) {
    Log::SetSink([](const LogLine&) {});
    GameStart start(assets, data, false);
    auto& users = start.Users();
    users.Init();
    for (int n = static_cast<int>(users.Data().Achievements.size()) + 1; n < 1'000'000; ++n) {
        users.SetAchievement(n);
        start.Sweep();
        if (::write(reportFd, &n, sizeof n) != sizeof n) break;
    }
    ::_exit(0);
}

// The highest count the child reported (its pipe is drained), or `floor` when it reported none.
int LastReported(int fd, int floor) {
    int n = 0, last = floor;
    while (::read(fd, &n, sizeof n) == sizeof n) last = std::max(last, n);
    return last;
}

bool HasDamagedCopy(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

TEST(PowerLoss, EveryKillLeavesTheOldOrTheNewProgress) {
    test_support::TempFolder assets("escape-power-assets");
    test_support::TempFolder data("escape-power-data");
    test_support::WriteGameConfig(assets.Path(), 0, 3);

    constexpr int kKills = 1000;
    std::mt19937 random(std::random_device{}());
    // Long enough for the child to start and get through a few saves, short
    // enough that the kills land anywhere in a save.
    std::uniform_int_distribution<int> delayMicros(0, 15000);
    int saved = 0;       // what the last load found
    int progressed = 0;  // kills after which the progress had moved on
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(assets.Path(), data.Path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own at kill " << kill;
        const int reported = LastReported(pipeFds[0], saved);
        ::close(pipeFds[0]);

        GameStart start(assets, data, false);
        LogCapture log;
        start.Users().Init();
        const auto& got = start.Users().Data().Achievements;
        const int found = static_cast<int>(got.size());
        ASSERT_TRUE(found == reported || found == reported + 1)
            << "kill " << kill << ": the child had saved " << reported << " achievements, the loader found " << found;
        for (int i = 0; i < found; ++i) ASSERT_EQ(got[static_cast<size_t>(i)], i + 1) << "kill " << kill;
        ASSERT_FALSE(log.Contains("damaged")) << "kill " << kill;
        ASSERT_FALSE(log.Contains("backup")) << "kill " << kill << ": the save file itself must always be good";
        ASSERT_FALSE(HasDamagedCopy(data.Path())) << "kill " << kill;
        progressed += found > saved;
        saved = found;
    }
    std::cout << "[          ] " << progressed << " of " << kKills << " kills came after some progress; "
              << saved << " achievements saved\n";
}

}  // namespace
