#pragma once
// A sprite atlas: one image and a JSON list of named rectangles over it.
//
//   {"image": "ItemAtlas.png", "pixelsPerUnit": 100,
//    "sprites": [{"name": "key", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}
//
// "image" is a file name beside the atlas file (default: the atlas's own name
// with .png or .svg); rect is in pixels from the image's top-left.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/sprite.h"

namespace escape {

class SpriteAtlas : public Resource {
public:
    std::filesystem::path imageFile;
    std::vector<std::shared_ptr<Sprite>> sprites;

    // The named sprite, or nullptr.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    size_t SpriteCount() const { return sprites.size(); }

    // Builds an atlas from its JSON; entries that are wrong are logged (with
    // `file` and the entry) and left out. nullptr when the document is unusable.
    static std::shared_ptr<SpriteAtlas> FromJson(const nlohmann::json& document, const std::filesystem::path& file);
};

}  // namespace escape
