/*
 * Maps a scene name to its JSON file under the folder and records load requests; the load itself
 * is left to whoever takes the pending name.
 */
#include "engine/core/scenes.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace escape {

std::optional<std::filesystem::path> Scenes::FileOf(std::string_view name) const {
    if (!Resources::IsSafePath(name)) return std::nullopt;
    std::filesystem::path file = folder_ / (std::string(name) + ".json");
    // With an error code, a failed file query reads as a missing scene instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

bool Scenes::LoadScene(std::string_view name) {
    if (!Resources::IsSafePath(name)) {
        lastLoadError_ = "scenes: refused the scene name \"" + std::string(name) + "\"";
        Log::Error(lastLoadError_);
        return false;
    }
    if (!Exists(name)) {
        lastLoadError_ = "scenes: there is no scene \"" + std::string(name) + "\"";
        Log::Error(lastLoadError_);
        return false;
    }
    // A second accepted request before the first is taken replaces it.
    pending_ = std::string(name);
    return true;
}

}  // namespace escape
