#pragma once
// The render device on an SDL renderer: the window's renderer and the
// software renderer of an off-screen surface both draw through this class,
// so a frame in the window and in a PNG is drawn by the same code.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/prescaled_textures.h"
#include "engine/render/pixel_image.h"
#include "engine/render/quad_shape.h"
#include "engine/render/render_device.h"

namespace escape {

class SdlRenderDevice : public RenderDevice {
public:
    SdlRenderDevice(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int Width() const override;
    int Height() const override;
    void BeginFrame() override;
    void EndFrame() override;
    void Clear(Color color) override;
    void SetClip(const Rect* box) override;
    void DrawQuads(const std::filesystem::path& image, std::span<const Vertex2D> corners, bool grey) override;
    void DrawText(const TextDraw& text) override;
    void DrawVignette(const VignetteDraw& vignette) override;

    // What the renderer holds now (before it is presented).
    std::optional<PixelImage> ReadPixels() const;
    size_t CachedTextCount() const { return texts_.size(); }
    size_t PrescaledCount() const { return prescaled_ ? prescaled_->Count() : 0; }

private:
    // A rendered text and everything that went into it.
    struct CachedText {
        std::string text, font;
        int size = 0, wrap = 0, clipHeight = 0, hAlign = 0;
        bool bold = false, italic = false;
        float lineSpacing = 1;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    // Lookups by the borrowed path's characters, so finding a texture makes no copy.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SDL_Texture* Texture(const std::filesystem::path& image, bool grey);
    void CopyRect(SDL_Texture* texture, const QuadRect& r);
    void AddTriangles(std::span<const Vertex2D, 4> quad);
    void FlushTriangles(SDL_Texture* texture);
    void ReleaseAll();

    SDL_Renderer* renderer_;
    std::shared_ptr<FontLibrary> fonts_;
    // Images by file, in colour [0] and in grey [1]; a failure is kept too, as nullptr.
    std::unordered_map<std::string, SDL_Texture*, PathHash, std::equal_to<>> textures_[2];
    // Texts by a hash of what they are drawn from; equal hashes are told apart by their fields.
    std::unordered_multimap<size_t, CachedText> texts_;
    // Triangles waiting to be drawn, kept between frames so drawing reuses them.
    std::vector<SDL_Vertex> triangleVertices_;
    std::vector<int> triangleIndices_;
    std::unique_ptr<PrescaledTextures> prescaled_;  // software drawing only
    SDL_Texture* vignette_ = nullptr;
    std::string vignetteKey_;
    uint64_t frame_ = 0;
};

// Helpers shared by the backends.
std::optional<PixelImage> PixelImageFromSurface(SDL_Surface* surface);
bool SavePixelImagePng(const PixelImage& image, const std::filesystem::path& file);

}  // namespace escape
