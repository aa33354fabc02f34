#pragma once
// Where the game's assets (Resources/ and Scenes/) are: ESCAPE_ASSETS_DIR;
// else beside an installed executable, <prefix>/share/escape for
// <prefix>/bin/escape; else ./assets; else the source tree the build came from.
#include <filesystem>

namespace escape::app {

// The installed assets of an executable at `exe`, if that folder holds scenes.
std::filesystem::path InstalledAssetsOf(const std::filesystem::path& exe);

// `builtIn` is the build's own assets folder, the last resort.
std::filesystem::path FindAssets(const std::filesystem::path& builtIn);

}  // namespace escape::app
