#pragma once
// The loaded sprite atlases by name (the last part of their store path); the
// bag and its panels take item icons from here.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/render/sprite_atlas.h"
#include "game/core/rz_singleton.h"

namespace escape {

class VTAtlasManager : public RZSingleton<VTAtlasManager> {
public:
    static constexpr const char* kItemAtlas = "SpriteAtlas/ItemAtlas";

    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> m_Atlas;

    void LoadAtlas(const std::string& path);
    void RemoveAtlas(const std::string& path);
    // The first loaded atlas (in name order) that has the sprite; nullptr when none has.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    // The sprite of the named atlas only; nullptr when that atlas is not loaded.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName, std::string_view atlasName) const;

    // "SpriteAtlas/ItemAtlas" is named "ItemAtlas".
    static std::string AtlasName(std::string_view path);
};

}  // namespace escape
