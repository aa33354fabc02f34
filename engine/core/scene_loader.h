#pragma once
// Scenes by name: "Welcome" is the file Scenes/Welcome.json under the assets
// folder. A load is requested at any time and happens in single mode in the
// next frame's SceneLoad phase (docs/lifecycle.md, "Scene loads"). The loader
// keeps the active scene and why the last requested load failed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/core_fwd.h"
#include "engine/core/signal.h"

namespace escape {

struct SceneInfo {
    SceneHandle handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
};

class SceneLoader {
public:
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& Folder() const { return folder_; }

    // The file of a scene name, if the name is safe and the file exists.
    std::optional<std::filesystem::path> FileOf(std::string_view name) const;
    bool Exists(std::string_view name) const { return FileOf(name).has_value(); }

    // Requests a single-mode load; false (and a log line) when the scene does not exist.
    bool LoadScene(std::string_view name);
    bool HasPendingLoad() const { return pending_.has_value(); }
    // The SceneLoad phase: carries out the requested load, if any. Every
    // object of `objects` that does not survive scene loads goes first.
    void ApplyRequestedLoad(ObjectStore& objects);

    const SceneInfo& Active() const { return active_; }
    // A new scene handle, and making a scene active without a file (loads do both).
    SceneInfo BeginScene(std::string name) { return SceneInfo{++lastHandle_, std::move(name)}; }
    void SetActive(SceneInfo scene) { active_ = std::move(scene); }

    // Why the last requested scene could not be loaded ("" after a load that
    // succeeded): the missing scene, or the file and place of the bad data.
    const std::string& LastLoadError() const { return lastLoadError_; }

    // (previous, next) after every active-scene change, the first included.
    Signal<const SceneInfo&, const SceneInfo&> activeSceneChanged;

private:
    // Logs the error and keeps it as the last load error.
    void Fail(std::string error);

    std::filesystem::path folder_;
    std::optional<std::string> pending_;
    SceneInfo active_;
    SceneHandle lastHandle_ = 0;
    std::string lastLoadError_;
};

}  // namespace escape
