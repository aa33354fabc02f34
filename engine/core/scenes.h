#pragma once
// Scenes by name: "Welcome" is the file Scenes/Welcome.json under the assets
// folder. Loading is single mode and happens at the start of the next frame.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/core/signal.h"

namespace escape {

struct SceneInfo {
    SceneHandle handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
};

class Scenes {
public:
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& Folder() const { return folder_; }

    // The file of a scene name, if the name is safe and the file exists.
    std::optional<std::filesystem::path> FileOf(std::string_view name) const;
    bool Exists(std::string_view name) const { return FileOf(name).has_value(); }

    // Requests a single-mode load; false (and a log line) when the scene does not exist.
    bool LoadScene(std::string_view name);
    bool HasPendingLoad() const { return pending_.has_value(); }
    std::optional<std::string> TakePendingLoad() {
        auto p = std::move(pending_);
        pending_.reset();
        return p;
    }

    const SceneInfo& Active() const { return active_; }
    SceneInfo BeginScene(std::string name) { return SceneInfo{++lastHandle_, std::move(name)}; }
    void SetActive(SceneInfo scene) { active_ = std::move(scene); }

    // Why the last requested scene could not be loaded ("" after a load that
    // succeeded): the missing scene, or the file and place of the bad data.
    const std::string& LastLoadError() const { return lastLoadError_; }
    void SetLastLoadError(std::string error) { lastLoadError_ = std::move(error); }

    // (previous, next) after every active-scene change, the first included.
    Signal<const SceneInfo&, const SceneInfo&> activeSceneChanged;

private:
    std::filesystem::path folder_;
    std::optional<std::string> pending_;
    SceneInfo active_;
    SceneHandle lastHandle_ = 0;
    std::string lastLoadError_;
};

}  // namespace escape
