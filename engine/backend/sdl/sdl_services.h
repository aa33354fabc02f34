#pragma once
// What SDL offers a run even without a window: image sizes through
// SDL_image, text measuring through SDL_ttf, and PNG files read back.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/core_fwd.h"
#include "engine/render/pixel_image.h"

namespace escape {

class FontLibrary;

// The run's font library (opened on first use; nullptr when SDL_ttf cannot start).
std::shared_ptr<FontLibrary> RunFonts(RunContext& run);
// Installs the SDL_image size probe and the SDL_ttf text measure on the run.
void InstallSdlServices(RunContext& run);
// Reads an image file (PNG, SVG, ...) as RGBA pixels.
std::optional<PixelImage> LoadImagePixels(const std::filesystem::path& file);
// Writes RGBA pixels (rows from the top) as a JPEG at quality 1..100; false on failure.
bool SaveJpegPixels(const std::filesystem::path& file, const PixelImage& image, int quality);

}  // namespace escape
