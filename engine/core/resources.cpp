/*
 * Turns a kind and a store path into a shared, cached object. Load and LoadNamed both end in
 * LoadKind, which checks the path, looks in the cache, picks a loader and keeps what it returns.
 * Loaders reach the disk by calling back into the store through FindFile and ReadFile. The loader
 * and name tables are process-wide, while the root, the cache and the error sink belong to one
 * store. Complaints go through ReportError, so a live ScopedErrors collects them in place of the
 * log.
 */
#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/class_registry.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace escape {

namespace {
std::shared_ptr<Resource> LoadTextAsset(Resources& store, const std::string& path) {
    // The order decides which file wins: "notes" takes notes.json before notes.txt. The empty
    // extension comes last and lets a caller give the full name, such as "notes.txt".
    auto file = store.FindFile(path, {".json", ".txt", ""});
    if (!file) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    if (!Resources::ReadFile(*file, asset->text)) return nullptr;
    return asset;
}
}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

void Resources::ReportError(const std::string& message) {
    // The sink is the string of the innermost live ScopedErrors. Several complaints end up in it
    // as "first; second".
    if (errorSink_) {
        if (!errorSink_->empty()) *errorSink_ += "; ";
        *errorSink_ += message;
    } else {
        Log::Error(message);
    }
}

void Resources::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Cache keys hold the kind and the store path but not the root, so old entries would be served
    // for files of the new folder. Resources already handed out live on through their shared
    // pointers.
    cache_.clear();
}

std::unordered_map<std::type_index, Resources::Loader>& Resources::Loaders() {
    // A local static is built on first use, so loaders can be registered from static initialisers
    // whatever their order.
    static std::unordered_map<std::type_index, Loader> loaders{{std::type_index(typeid(TextAsset)), LoadTextAsset}};
    return loaders;
}

std::map<std::string, std::type_index, std::less<>>& Resources::NamedKinds() {
    // The transparent comparison lets find take a string_view, and the sorted map gives KindNames
    // its alphabetical order.
    static std::map<std::string, std::type_index, std::less<>> kinds{{"text", std::type_index(typeid(TextAsset))}};
    return kinds;
}

std::vector<std::string> Resources::KindNames() {
    std::vector<std::string> names;
    for (const auto& [name, kind] : NamedKinds()) names.push_back(name);
    return names;
}

bool Resources::HasKind(std::string_view kindName) { return NamedKinds().find(kindName) != NamedKinds().end(); }

std::shared_ptr<Resource> Resources::LoadNamed(std::string_view kindName, std::string_view path) {
    auto it = NamedKinds().find(kindName);
    if (it == NamedKinds().end()) {
        ReportError("resource store: no kind named \"" + std::string(kindName) + "\"");
        return nullptr;
    }
    // No fallback is passed, so a named kind depends on the loader table. RegisterLoader fills
    // that table before it adds the name.
    return LoadKind(it->second, path, nullptr);
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty()) return false;
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // drive letters
    size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "a/" start becomes 2, equal to the
    // size, and the empty last segment is refused. "a/b" ends with start at 4, past its size of 3.
    // Whole segments are compared, so a name like "..x" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment == ".." || segment == "." || segment.empty()) return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         const std::vector<std::string>& extensions) const {
    // Checked here as well as in LoadKind, because loaders and other callers may come here
    // directly.
    if (!IsSafePath(path)) return std::nullopt;
    for (const auto& ext : extensions) {
        std::filesystem::path candidate = root_ / (std::string(path) + ext);
        std::error_code ec;
        // With the error code overload a file system failure counts as not found and does not
        // throw.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

bool Resources::ReadFile(const std::filesystem::path& file, std::string& out) {
    // A folder opens as a stream on Linux and reads as nothing: only files count.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit of buffer, not of in, so it succeeds with an empty string.
    // On failure out keeps its old value.
    if (in.bad()) return false;
    out = buffer.str();
    return true;
}

std::shared_ptr<Resource> Resources::LoadKind(std::type_index kind, std::string_view path, const Loader& fallback) {
    if (!IsSafePath(path)) {
        ReportError("resource store: refused the path \"" + std::string(path) + "\"");
        return nullptr;
    }
    // The kind is part of the key, so one path loaded as two kinds gives two objects. Load casts
    // the result statically, so a loader must return the type it was registered for.
    auto key = std::make_pair(kind, std::string(path));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto& loaders = Loaders();
    auto it = loaders.find(kind);
    // A registered loader wins over the fallback. The fallback is an empty function, and so counts
    // as none, unless T is a default-constructible ConfigAsset.
    const Loader* loader = it != loaders.end() ? &it->second : (fallback ? &fallback : nullptr);
    if (!loader) {
        ReportError("resource store: no loader for the kind of \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto resource = (*loader)(*this, key.second);
    if (!resource) return nullptr;  // not cached, so a later fix of the file is seen
    resource->path = key.second;
    cache_.emplace(std::move(key), resource);
    return resource;
}

// Walks the members of the JSON, not the fields of the class, so absent fields are left alone. It
// stops at the first bad member, and those read before it stay written; FillConfig's caller drops
// such a half-filled asset.
bool Resources::ReadConfigFields(Object& target, const nlohmann::json& j, const std::string& file) {
    const ClassInfo* info = ClassRegistry::Global().ClassOf(target);
    if (!info) {
        ReportError(file + ": the configuration class is not registered");
        return false;
    }
    if (!j.is_object()) {
        ReportError(file + ": expected a JSON object of fields");
        return false;
    }
    LoadContext ctx;
    ctx.file = file;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = info->FindField(it.key());
        // Set before the field is checked, so the unknown-field message can also say where it
        // happened.
        ctx.place = it.key();
        if (!field) {
            ReportError(ctx.Where() + ": unknown field of " + info->name);
            return false;
        }
        std::string error;
        if (!field->read(target, it.value(), ctx, error)) {
            ReportError(ctx.Where() + ": " + error);
            return false;
        }
    }
    return true;
}

bool Resources::FillConfig(Object& asset, const std::string& path) {
    auto file = FindFile(path, {".json"});
    // A missing file is not reported, unlike damaged JSON. LoadResourceFor relies on the empty
    // error text to say that there is no such resource.
    if (!file) return false;
    std::string text;
    if (!ReadFile(*file, text)) return false;
    nlohmann::json j;
    std::string error;
    if (!ParseJsonText(text, file->string(), j, error)) {
        ReportError(error);
        return false;
    }
    return ReadConfigFields(asset, j, file->string());
}

}  // namespace escape
