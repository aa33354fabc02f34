// Saves and preferences of the game go to the user's XDG data and
// configuration folders, under the application identifier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/run.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, for null, unsets) variables for the test's span, then puts them back.
class Environment {
public:
    explicit Environment(const std::map<std::string, const char*>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(UserFolders, TheXdgFoldersHoldTheSaveAndThePreferences) {
    struct Case {
        const char* data;
        const char* config;
        fs::path dataFolder;
        fs::path configFolder;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/config", "/xdg/data/com.rz.escape", "/xdg/config/com.rz.escape"},
        {nullptr, nullptr, "/home/player/.local/share/com.rz.escape", "/home/player/.config/com.rz.escape"},
        {"", "", "/home/player/.local/share/com.rz.escape", "/home/player/.config/com.rz.escape"},
        // Relative paths are not valid XDG folders.
        {"data", "./config", "/home/player/.local/share/com.rz.escape", "/home/player/.config/com.rz.escape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data ? c.data : "(unset)") + " " + (c.config ? c.config : "(unset)"));
        Environment env({{"XDG_DATA_HOME", c.data}, {"XDG_CONFIG_HOME", c.config}, {"HOME", "/home/player"}});
        escape::RunOptions options;
        options.useUserFolders = true;
        escape::RunContext run(options);
        EXPECT_EQ(run.App().persistentDataPath, c.dataFolder);
        EXPECT_EQ(run.App().configPath, c.configFolder);
    }
}

}  // namespace
