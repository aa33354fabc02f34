// Only plain http: and https: addresses are opened, as one argument of the
// desktop's opener with no shell in between; everything else is refused and
// logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/platform/open_address.h"

namespace escape {
namespace {

TEST(OpenAddress, TheAddressTable) {
    struct Row {
        std::string address;
        bool opened;
    };
    const std::vector<Row> rows = {
        {"https://x", true},
        {"http://x", true},
        {"HTTPS://x/a?b=c&d=e#f", true},
        {"https://x/a;b'c", true},  // one argument: the ';' and quote reach no shell
        {"file:///etc/passwd", false},
        {"javascript:", false},
        {"javascript:alert(1)", false},
        {";rm -rf", false},
        {"https://x/a b", false},
        {"https://x/\"a b\"", false},
        {"https://x/\"quoted\"", false},
        {"https://x/a\nb", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
        {"x https://x", false},
    };
    RunContext run;
    std::vector<std::vector<std::string>> launched;
    // Replaces the real opener, so the test starts no program and sees the exact arguments.
    OpenAddress::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    for (const Row& row : rows) {
        // A new capture for each row keeps a refusal logged for one address from counting for the
        // next.
        LogCapture log;
        launched.clear();
        EXPECT_EQ(OpenAddress::IsOpenable(row.address), row.opened) << row.address;
        EXPECT_EQ(OpenAddress::Open(row.address), row.opened) << row.address;
        if (row.opened) {
            ASSERT_EQ(launched.size(), 1u) << row.address;
            // The address arrives unchanged as a single argument; even the capital letters of
            // HTTPS are kept.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", row.address}));
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_TRUE(launched.empty()) << row.address;
            EXPECT_TRUE(log.Contains("refused to open")) << row.address;
        }
    }
}

TEST(OpenAddress, ALauncherThatCannotStartIsLogged) {
    RunContext run;
    // A launcher returns false when the program could not be started, and Open passes that on
    // after logging it.
    OpenAddress::SetLauncher([](const std::vector<std::string>&) { return false; });
    LogCapture log;
    EXPECT_FALSE(OpenAddress::Open("https://x"));
    EXPECT_TRUE(log.Contains("could not start xdg-open"));
}

TEST(OpenAddress, SpawningAMissingProgramFailsWithoutAShell) {
    // The failed start has to come back to the caller as false. An empty argument list names no
    // program and fails too.
    EXPECT_FALSE(OpenAddress::SpawnProgram({"/nonexistent/escape-no-such-program", "https://x"}));
    EXPECT_FALSE(OpenAddress::SpawnProgram({}));
}

}  // namespace
}  // namespace escape
