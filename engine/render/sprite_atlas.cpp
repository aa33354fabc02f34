/*
 * Turns an atlas document into sprites that share one image. FromJson first settles what applies
 * to the whole atlas, namely the image, its size and the pixels per unit, and a failure there
 * gives nullptr. It then checks the entries one by one against that size; a bad entry is logged
 * and left out while the rest still load, so the atlas returned may hold fewer sprites than the
 * document lists, or none.
 */
#include "engine/render/sprite_atlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/image_sizes.h"

namespace escape {

// Linear search in document order. FromJson keeps names unique, so at most one of the sprites it
// loaded can match.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto& s : sprites) {
        if (s->name == name) return s;
    }
    return nullptr;
}

namespace {

bool ReadNumbers(const nlohmann::json& j, float* out, size_t n) {
    // The count must match exactly; missing numbers are not filled in and extra ones are not
    // ignored.
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        // On failure the numbers before the bad one have already been written to out, so callers
        // must not use it then.
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

std::optional<std::filesystem::path> FindImage(const nlohmann::json& document, const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (document.contains("image")) {
        if (!document["image"].is_string()) return std::nullopt;
        std::string name = document["image"].get<std::string>();
        // The name comes from the document, so it is checked before being joined to the folder.
        if (!Resources::IsSafePath(name)) {
            Log::Error(file.string() + ": image: refused the path \"" + name + "\"");
            return std::nullopt;
        }
        return folder / name;
    }
    // Without an "image" entry the picture shares the document's stem: "Icons.json" tries
    // "Icons.png", then "Icons.svg". The stem of "Door.sprite.json" is "Door.sprite", which is why
    // single-image descriptions are given their image explicitly.
    for (const char* ext : {".png", ".svg"}) {
        auto candidate = folder / (file.stem().string() + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const nlohmann::json& document, const std::filesystem::path& file) {
    const std::string where = file.string();
    if (!document.is_object() || !document.contains("sprites") || !document["sprites"].is_array()) {
        Log::Error(where + ": an atlas needs an object with a \"sprites\" array");
        return nullptr;
    }
    auto image = FindImage(document, file);
    if (!image) {
        Log::Error(where + ": the atlas image is missing");
        return nullptr;
    }
    // The rects below are checked against this size, so an image whose size is unknown cannot
    // carry an atlas.
    auto size = RunContext::Current().Service<ImageSizes>().SizeOf(*image);
    if (!size) {
        Log::Error(where + ": cannot read the atlas image " + image->string());
        return nullptr;
    }
    float ppu = 100;
    if (document.contains("pixelsPerUnit")) {
        const auto& p = document["pixelsPerUnit"];
        // One scale serves all the sprites, so a bad value refuses the whole atlas and not just an
        // entry.
        if (!p.is_number() || p.get<float>() <= 0) {
            Log::Error(where + ": pixelsPerUnit: expected a positive number");
            return nullptr;
        }
        ppu = p.get<float>();
    }

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->imageFile = *image;
    const auto& list = document["sprites"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        std::string place = where + ": sprites[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            Log::Error(place + ": expected an object with a name");
            // Every rejected entry leaves the loop this way before the push_back at its end, so no
            // half-filled sprite reaches the atlas.
            continue;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = entry["name"].get<std::string>();
        sprite->imageFile = *image;
        sprite->imageWidth = size->width;
        sprite->imageHeight = size->height;
        sprite->pixelsPerUnit = ppu;
        float r[4];
        if (!entry.contains("rect") || !ReadNumbers(entry["rect"], r, 4)) {
            Log::Error(place + ".rect: expected [x, y, width, height]");
            continue;
        }
        // Touching the edge is allowed: in an image 64 wide, x 48 with width 16 ends at 64 and
        // passes, while width 17 is refused.
        if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > static_cast<float>(size->width) ||
            r[1] + r[3] > static_cast<float>(size->height)) {
            Log::Error(place + ".rect: not inside the " + std::to_string(size->width) + " x " +
                       std::to_string(size->height) + " image");
            continue;
        }
        sprite->rect = Rect(r[0], r[1], r[2], r[3]);
        // The pivot is optional, and without it the sprite keeps its default centre. One that is
        // present but malformed drops the entry.
        if (entry.contains("pivot") && !ReadNumbers(entry["pivot"], &sprite->pivot.x, 2)) {
            Log::Error(place + ".pivot: expected [x, y]");
            continue;
        }
        if (entry.contains("border")) {
            float b[4];
            // Opposite edges may meet but not overlap: in a rect 32 wide, left 16 and right 16
            // pass, while 16 and 17 do not.
            if (!ReadNumbers(entry["border"], b, 4) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
                b[0] + b[2] > r[2] || b[1] + b[3] > r[3]) {
                Log::Error(place + ".border: expected [left, bottom, right, top] within the rect");
                continue;
            }
            sprite->border = {b[0], b[1], b[2], b[3]};
        }
        // Compares with accepted sprites only, so the first valid entry keeps the name and a
        // rejected one does not reserve it.
        if (atlas->GetSprite(sprite->name)) {
            Log::Error(place + ": the name \"" + sprite->name + "\" is used twice");
            continue;
        }
        atlas->sprites.push_back(std::move(sprite));
    }
    return atlas;
}

}  // namespace escape
