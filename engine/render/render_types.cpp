/*
 * Makes the render components and the sprite resources known to the engine's registries.
 * RegisterRenderTypes binds the component fields to their names and installs two loaders.
 * LoadAtlas parses an atlas file, while LoadSprite either picks a sprite out of an atlas or builds
 * one from a single image, refined by a description file when there is one. Both loaders return
 * nullptr when they fail.
 */
#include "engine/render/render_types.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/render/camera_vignette.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"

namespace escape {

namespace {

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
    std::string text;
    if (!Resources::ReadFile(file, text)) {
        Log::Error(file.string() + ": cannot be read");
        return false;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is tested next.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        Log::Error(file.string() + ": not valid JSON");
        return false;
    }
    return true;
}

std::shared_ptr<Resource> LoadAtlas(Resources& store, const std::string& path) {
    auto file = store.FindFile(path, {".json"});
    if (!file) {
        Log::Error("resource store: no atlas at \"" + path + "\"");
        return nullptr;
    }
    nlohmann::json document;
    if (!ReadJsonFile(*file, document)) return nullptr;
    return SpriteAtlas::FromJson(document, *file);
}

// A single image may have a description beside it ("Door.sprite.json") with
// its pivot, pixels per unit, border and a rectangle of the image.
std::shared_ptr<Sprite> DescribedSprite(const Sprite& sprite, const std::filesystem::path& file) {
    // The description is rewritten as an atlas document with one sprite, so SpriteAtlas::FromJson
    // applies the same checks to it as to a real atlas.
    nlohmann::json d;
    if (!ReadJsonFile(file, d)) return nullptr;
    nlohmann::json list = nlohmann::json::object();
    list["sprites"] = nlohmann::json::array();
    nlohmann::json entry = d.is_object() ? d : nlohmann::json::object();
    // The name comes from the image, replacing whatever name the description holds.
    entry["name"] = sprite.name;
    // FromJson insists on a rect; without one the sprite covers the whole image.
    if (!entry.contains("rect"))
        entry["rect"] = {0, 0, sprite.imageWidth, sprite.imageHeight};
    list["sprites"].push_back(entry);
    // FromJson reads pixelsPerUnit from the document and not from its entries, so it has to be
    // lifted out of the description.
    if (d.is_object() && d.contains("pixelsPerUnit")) list["pixelsPerUnit"] = d["pixelsPerUnit"];
    // The file name alone is enough because FromJson looks for the image in the description's
    // folder.
    list["image"] = sprite.imageFile.filename().string();
    auto atlas = SpriteAtlas::FromJson(list, file);
    // FromJson skips a bad entry and still returns an atlas, so an empty atlas means the
    // description was refused.
    if (!atlas || atlas->SpriteCount() != 1) return nullptr;
    return atlas->sprites.front();
}

std::shared_ptr<Resource> LoadSprite(Resources& store, const std::string& path) {
    // "UI/Icons#Key" splits at the first '#' into the atlas path "UI/Icons" and the sprite name
    // "Key".
    if (auto hash = path.find('#'); hash != std::string::npos) {
        std::string atlasPath = path.substr(0, hash), name = path.substr(hash + 1);
        auto atlas = store.Load<SpriteAtlas>(atlasPath);
        if (!atlas) return nullptr;
        // Atlas sprites are shared: the pointer returned is the one the atlas itself holds.
        auto sprite = atlas->GetSprite(name);
        if (!sprite) {
            Log::Error("resource store: the atlas \"" + atlasPath + "\" has no sprite \"" + name + "\"");
            return nullptr;
        }
        return sprite;
    }
    auto file = store.FindFile(path, {".png", ".svg", ".jpg", ""});
    std::error_code ec;
    // A folder has no pixels to read. The error_code overload keeps a file system error from
    // throwing.
    if (!file || std::filesystem::is_directory(*file, ec)) {
        Log::Error("resource store: no sprite image at \"" + path + "\"");
        return nullptr;
    }
    auto sprite = Sprite::FromImage(*file);
    if (!sprite) return nullptr;
    // For "Sprites/Door" this looks up "Sprites/Door.sprite" with the .json extension. A
    // description that exists but is invalid fails the load instead of falling back to the plain
    // image.
    if (auto description = store.FindFile(path + ".sprite", {".json"})) {
        return DescribedSprite(*sprite, *description);
    }
    return sprite;
}

}  // namespace

void RegisterRenderTypes() {
    static std::once_flag once;
    // Later calls do nothing, and a call from another thread waits until the first registration
    // has finished.
    std::call_once(once, [] {
        auto& r = ClassRegistry::Global();
        r.Register<SpriteRenderer>("SpriteRenderer")
            .Field("sprite", &SpriteRenderer::sprite)
            .Field("color", &SpriteRenderer::color)
            .Field("flipX", &SpriteRenderer::flipX)
            .Field("flipY", &SpriteRenderer::flipY)
            .Field("sortingLayerName", &SpriteRenderer::sortingLayerName)
            .Field("sortingOrder", &SpriteRenderer::sortingOrder);
        r.Register<CameraVignette>("CameraVignette")
            .Field("color", &CameraVignette::color)
            .Field("intensity", &CameraVignette::intensity)
            .Field("smoothness", &CameraVignette::smoothness)
            .Field("center", &CameraVignette::center)
            .Field("rounded", &CameraVignette::rounded);
        Resources::RegisterLoader<Sprite>(LoadSprite, "sprite");
        Resources::RegisterLoader<SpriteAtlas>(LoadAtlas, "spriteAtlas");
    });
}

}  // namespace escape
