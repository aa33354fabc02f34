/*
 * Loads scenes by name in two steps: LoadScene checks the name and stores the request, and
 * ApplyRequestedLoad later replaces the current objects with those of the file. A newer accepted
 * request overwrites one still waiting. Failures in either step are logged and kept in
 * lastLoadError_.
 */
#include "engine/core/scene_loader.h"

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/core/resources.h"
#include "engine/core/scene_file.h"

namespace escape {

std::optional<std::filesystem::path> SceneLoader::FileOf(std::string_view name) const {
    if (!Resources::IsSafePath(name)) return std::nullopt;
    std::filesystem::path file = folder_ / (std::string(name) + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

bool SceneLoader::LoadScene(std::string_view name) {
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
    pending_ = std::string(name);
    return true;
}

void SceneLoader::Fail(std::string error) {
    Log::Error(error);
    lastLoadError_ = std::move(error);
}

void SceneLoader::ApplyRequestedLoad(ObjectStore& objects) {
    // A moved-from optional still holds a value, hence the reset. Clearing it first also lets a
    // load requested during this one wait for the next call.
    auto name = std::move(pending_);
    pending_.reset();
    if (!name) return;
    // A file that cannot be read or parsed is refused before anything changes.
    auto file = FileOf(*name);
    if (!file) return Fail("scenes: there is no scene \"" + *name + "\"");
    std::string text;
    if (!Resources::ReadFile(*file, text)) return Fail(file->string() + ": could not be read");
    nlohmann::json document;
    std::string parseError;
    if (!ParseJsonText(text, file->string(), document, parseError)) return Fail(parseError);

    SceneInfo previous = active_;
    // From here the old scene is given up. If building fails, the new scene stays active without
    // the file's objects, and activeSceneChanged is still raised.
    objects.DestroyAllButPersistent();
    SceneInfo next = BeginScene(*name);
    SetActive(next);
    LoadResult result = LoadSceneDocument(document, file->string(), next.handle);
    if (result.ok) {
        lastLoadError_.clear();
    } else {
        Fail(result.error);
    }
    activeSceneChanged(previous, next);
}

}  // namespace escape
