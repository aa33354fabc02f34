#pragma once
namespace escape {

// Registers SpriteRenderer and CameraVignette, the Sprite and SpriteAtlas
// resource kinds (idempotent; call before loading scenes that use them).
void RegisterRenderTypes();

}  // namespace escape
