#pragma once
// The resource store: loads by path ("Configs/LevelCfg", "GameUI") from the
// Resources folder, with the kind chosen by the caller. Paths that are empty,
// absolute or leave the folder are refused and logged. Loaded resources are
// cached for the run.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace escape {

class Resource : public Object {
public:
    std::string path;  // the store path it was loaded from
};

// A text resource (".json" or ".txt").
class TextAsset : public Resource {
public:
    std::string text;
};

// A configuration asset: a registered class whose fields are read from a
// JSON object of the same names; missing fields keep their defaults.
class ConfigAsset : public Resource {};

class Resources {
public:
    using Loader = std::function<std::shared_ptr<Resource>(Resources&, const std::string& path)>;

    explicit Resources(std::filesystem::path root = {});

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root);

    // Registers how kind T is loaded (process-wide; the cache is per store).
    // A kind given a name ("sprite", "audioClip") may be chosen by data.
    template <class T>
    static void RegisterLoader(Loader loader, std::string kindName = {}) {
        Loaders()[std::type_index(typeid(T))] = std::move(loader);
        if (!kindName.empty()) NamedKinds().insert_or_assign(std::move(kindName), std::type_index(typeid(T)));
    }
    // The kinds data may name, in alphabetical order.
    static std::vector<std::string> KindNames();
    static bool HasKind(std::string_view kindName);
    // Loads (or returns the cached) resource of a named kind; nullptr, reported, on failure.
    std::shared_ptr<Resource> LoadNamed(std::string_view kindName, std::string_view path);

    // Loads (or returns the cached) resource of kind T; nullptr on failure.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadKind(std::type_index(typeid(T)), path, DefaultLoader<T>()));
    }

    std::shared_ptr<TextAsset> LoadText(std::string_view path) { return Load<TextAsset>(path); }

    // True when the path may be used at all (not empty, relative, stays inside).
    static bool IsSafePath(std::string_view path);
    // The file for a store path with one of the extensions, if it exists.
    std::optional<std::filesystem::path> FindFile(std::string_view path, const std::vector<std::string>& extensions) const;
    // Reads a whole file as bytes; false on failure.
    static bool ReadFile(const std::filesystem::path& file, std::string& out);

    void ClearCache() { cache_.clear(); }

    // Bad data found while loading (refused paths, damaged files). Logged,
    // unless a caller that reports the failure itself (a scene file naming a
    // template) collects it with a ScopedErrors so the run logs one error.
    void ReportError(const std::string& message);
    class ScopedErrors {
    public:
        explicit ScopedErrors(Resources& store) : store_(store), previous_(store.errorSink_) {
            store_.errorSink_ = &collected_;
        }
        ~ScopedErrors() { store_.errorSink_ = previous_; }
        ScopedErrors(const ScopedErrors&) = delete;
        ScopedErrors& operator=(const ScopedErrors&) = delete;
        const std::string& Text() const { return collected_; }

    private:
        Resources& store_;
        std::string* previous_;
        std::string collected_;
    };

    // Reads the fields of a registered class from a JSON object into `target`;
    // reports and returns false on a bad member.
    bool ReadConfigFields(Object& target, const nlohmann::json& j, const std::string& file);

private:
    template <class T>
    static Loader DefaultLoader() {
        if constexpr (std::is_base_of_v<ConfigAsset, T> && std::is_default_constructible_v<T>) {
            return [](Resources& store, const std::string& path) -> std::shared_ptr<Resource> {
                auto asset = std::make_shared<T>();
                if (!store.FillConfig(*asset, path)) return nullptr;
                return asset;
            };
        } else {
            return nullptr;
        }
    }
    bool FillConfig(Object& asset, const std::string& path);
    std::shared_ptr<Resource> LoadKind(std::type_index kind, std::string_view path, const Loader& fallback);
    static std::unordered_map<std::type_index, Loader>& Loaders();
    static std::map<std::string, std::type_index, std::less<>>& NamedKinds();

    std::filesystem::path root_;
    std::string* errorSink_ = nullptr;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> cache_;
};

namespace detail {
// Loads a resource named by a field; the store's own complaint goes into
// `why` so the field's error says it once.
template <class R>
std::shared_ptr<R> LoadResourceFor(Resources* store, const std::string& path, std::string& why) {
    if (!store) {
        why = "there is no resource store";
        return nullptr;
    }
    Resources::ScopedErrors errors(*store);
    auto resource = store->Load<R>(path);
    if (!resource) why = errors.Text().empty() ? "there is no such resource" : errors.Text();
    return resource;
}
}  // namespace detail

}  // namespace escape
