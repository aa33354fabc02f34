#pragma once
// SDL's software renderer drawing into a surface in memory: no window and no
// display needed. The headless backend draws its frames with it. (No SDL
// types here, so the headless backend need not see SDL's headers.)
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/core_fwd.h"
#include "engine/render/pixel_image.h"

namespace escape {

class OffscreenRenderer {
public:
    // nullptr (logged) when the surface or renderer cannot be made. Texts
    // are drawn with the run's fonts.
    static std::unique_ptr<OffscreenRenderer> Create(RunContext& run, int width, int height);
    ~OffscreenRenderer();

    int Width() const;
    int Height() const;
    // Draws the run's current frame into the surface.
    void Draw(RunContext& run);
    std::optional<PixelImage> Capture() const;
    bool SavePng(const std::filesystem::path& file) const;

private:
    struct Impl;
    explicit OffscreenRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace escape
