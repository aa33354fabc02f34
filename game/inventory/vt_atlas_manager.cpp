/*
 * Keeps the loaded atlases in one map and answers sprite lookups from it. Loading and removing
 * both build the key with AtlasName, so the same path always reaches the same entry; two paths
 * with an equal last part share it, and the later load replaces the earlier atlas.
 */
#include "game/inventory/vt_atlas_manager.h"

#include "engine/core/run.h"

namespace escape {

std::string VTAtlasManager::AtlasName(std::string_view path) {
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void VTAtlasManager::LoadAtlas(const std::string& path) {
    std::shared_ptr<SpriteAtlas> atlas = RunContext::Current().GetResources().Load<SpriteAtlas>(path);
    // A failed load stores nothing, so no null atlas gets in here for GetSprite to call through.
    if (atlas) m_Atlas[AtlasName(path)] = std::move(atlas);
}

void VTAtlasManager::RemoveAtlas(const std::string& path) {
    std::shared_ptr<SpriteAtlas> atlas = RunContext::Current().GetResources().Load<SpriteAtlas>(path);
    if (atlas) m_Atlas.erase(AtlasName(path));
}

std::shared_ptr<Sprite> VTAtlasManager::GetSprite(std::string_view spriteName) const {
    for (const auto& [name, atlas] : m_Atlas) {
        if (auto sprite = atlas->GetSprite(spriteName)) return sprite;
    }
    return nullptr;
}

std::shared_ptr<Sprite> VTAtlasManager::GetSprite(std::string_view spriteName, std::string_view atlasName) const {
    // The map's std::less<> lets a string_view be looked up without building a string.
    auto it = m_Atlas.find(atlasName);
    return it == m_Atlas.end() ? nullptr : it->second->GetSprite(spriteName);
}

}  // namespace escape
