#include "app/asset_folder.h"

#include <cstdlib>
#include <system_error>

namespace escape::app {

namespace {
bool HoldsScenes(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder / "Scenes", ec);
}
}  // namespace

std::filesystem::path InstalledAssetsOf(const std::filesystem::path& exe) {
    if (exe.empty()) return {};
    std::filesystem::path folder = exe.parent_path().parent_path() / "share" / "escape";
    return HoldsScenes(folder) ? folder : std::filesystem::path{};
}

std::filesystem::path FindAssets(const std::filesystem::path& builtIn) {
    if (const char* env = std::getenv("ESCAPE_ASSETS_DIR"); env && *env) return env;
    // The executable's own path, links resolved: a link to it in another
    // folder still finds the assets it was installed with.
    std::error_code ec;
    if (auto installed = InstalledAssetsOf(std::filesystem::read_symlink("/proc/self/exe", ec)); !installed.empty())
        return installed;
    if (HoldsScenes("assets")) return "assets";
    return builtIn;
}

}  // namespace escape::app
