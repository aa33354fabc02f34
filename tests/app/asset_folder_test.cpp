#include "app/asset_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using escape::app::FindAssets;
using escape::app::InstalledAssetsOf;

TEST(AssetFolder, AnInstalledExecutableFindsTheAssetsBesideItsPrefix) {
    escape::testing::TempFolder prefix("escape-prefix");
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/escape/Scenes");
    fs::create_directories(prefix / "share/other/Scenes");
    fs::create_directories(prefix / "opt/share/escape/Resources");  // no scenes: not an assets folder
    struct Case {
        fs::path exe;
        fs::path expected;
    };
    const Case cases[] = {
        {prefix / "bin/escape", prefix / "share/escape"},
        {prefix / "games/escape", prefix / "share/escape"},  // any folder one below the prefix
        {prefix / "opt/bin/escape", {}},
        {prefix / "escape", {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe.string());
        EXPECT_EQ(InstalledAssetsOf(c.exe), c.expected);
    }
}

// The variable wins over every folder; without it the test executable (not
// installed) and a working folder without assets/ fall back to the build's own.
TEST(AssetFolder, TheVariableWinsThenTheBuildsOwnFolder) {
    std::optional<std::string> saved;
    if (const char* v = std::getenv("ESCAPE_ASSETS_DIR")) saved = v;
    const fs::path cwd = fs::current_path();
    escape::testing::TempFolder empty("escape-cwd");
    fs::current_path(empty.Path());

    ::setenv("ESCAPE_ASSETS_DIR", "/from/the/variable", 1);
    EXPECT_EQ(FindAssets("/built/in"), fs::path("/from/the/variable"));
    ::unsetenv("ESCAPE_ASSETS_DIR");
    EXPECT_EQ(FindAssets("/built/in"), fs::path("/built/in"));
    fs::create_directories(empty / "assets/Scenes");
    EXPECT_EQ(FindAssets("/built/in"), fs::path("assets"));

    fs::current_path(cwd);
    if (saved) ::setenv("ESCAPE_ASSETS_DIR", saved->c_str(), 1);
}

}  // namespace
