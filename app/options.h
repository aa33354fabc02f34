#pragma once
// The command line of the escape executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace escape::app {

struct AppOptions {
    bool help = false;
    bool headless = false;
    bool fullscreen = false;
    std::string scene;                // empty: the build's first scene
    std::optional<long long> frames;  // end the run after this many frames
    double fps = 60;
    std::optional<std::pair<int, int>> screen;  // width, height in pixels
    std::string dataDir;
    std::string lang;
    std::string script;
    std::string channel;
    std::optional<std::string> launchKey;  // --launch-key; never printed
    std::string shotsDir;
    int shotEvery = 0;  // 0: only the script's shot steps
    std::optional<uint32_t> seed;  // the effects' random source; none: fixed when headless, else fresh
};

struct ParsedOptions {
    bool ok = false;
    std::string error;  // what was wrong with the command line
    AppOptions options;
};

// Reads the arguments after the program name. Options take their value as
// the next argument or after '=' ("--frames 10", "--frames=10").
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The --help text: every option, one a line.
std::string HelpText();

}  // namespace escape::app
