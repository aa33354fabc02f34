/*
 * Chooses the windowed or headless backend from the options and passes image loading and JPEG
 * saving on to the SDL helpers, so callers need not include the SDL headers themselves.
 */
#include "engine/backend/backend.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_services.h"
#include "engine/backend/sdl/window_backend.h"

namespace escape {

std::unique_ptr<Backend> CreateBackend(const BackendOptions& options) {
    if (!options.headless) return CreateWindowBackend(options);
    return std::make_unique<HeadlessBackend>(options);
}

std::optional<PixelImage> LoadImageFile(const std::filesystem::path& file) { return LoadImagePixels(file); }

bool SaveJpegFile(const std::filesystem::path& file, const PixelImage& image, int quality) {
    return SaveJpegPixels(file, image, quality);
}

}  // namespace escape
