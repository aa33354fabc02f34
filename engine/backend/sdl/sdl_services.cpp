/*
 * Connects a run to SDL_image and the font library, and moves pixels between image files and
 * memory. Installing puts two callbacks on the run, one answering image sizes and one measuring
 * text, and neither needs a window or renderer. The load and save functions stand apart from the
 * run, and each frees the surface it made before returning.
 */
#include "engine/backend/sdl/sdl_services.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/sdl_render_device.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/image_sizes.h"
#include "engine/render/text_metrics.h"

namespace escape {

namespace {
// Per run, so each run opens (and closes) its own fonts.
struct RunFontHolder {
    bool tried = false;
    std::shared_ptr<FontLibrary> fonts;
};
}  // namespace

std::shared_ptr<FontLibrary> RunFonts(RunContext& run) {
    auto& holder = run.Service<RunFontHolder>();
    // The flag is set before the attempt, so a failed Create is not repeated: later calls in the
    // same run get the same null pointer.
    if (!holder.tried) {
        holder.tried = true;
        holder.fonts = FontLibrary::Create();
    }
    return holder.fonts;
}

void InstallSdlServices(RunContext& run) {
    run.Service<ImageSizes>().SetProbe([](const std::filesystem::path& file) -> std::optional<ImageSize> {
        if (auto header = ImageSizes::ProbeHeader(file)) return header;  // cheap for PNG
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return std::nullopt;
        ImageSize size{s->w, s->h};
        SDL_FreeSurface(s);
        return size;
    });
    // The callback holds the fonts weakly so that it does not prolong their life; once they are
    // gone it approximates.
    std::weak_ptr<FontLibrary> fonts = RunFonts(run);
    run.Service<TextMetrics>().SetMeasure(
        [fonts](std::string_view text, std::string_view font, float size, float wrapWidth) -> Vec2 {
            auto library = fonts.lock();
            if (!library || !library->HasFonts()) return TextMetrics::Approximate(text, size, wrapWidth);
            TextStyle style;
            style.font = std::string(font);
            // Rounds to a whole size of at least 1: 17.6 becomes 18, and 0.3 rounds to 0 and is
            // raised to 1.
            style.size = std::max(1, static_cast<int>(std::lround(size)));
            return library->Layout(text, style, wrapWidth).Size();
        });
}

std::optional<PixelImage> LoadImagePixels(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return std::nullopt;
    auto image = PixelImageFromSurface(s);
    SDL_FreeSurface(s);
    return image;
}

bool SaveJpegPixels(const std::filesystem::path& file, const PixelImage& image, int quality) {
    // The surface below borrows this buffer without knowing its length, so the size must match
    // exactly: 4 by 2 pixels need 32 bytes.
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    bool ok = IMG_SaveJPG(s, file.c_str(), quality < 1 ? 1 : (quality > 100 ? 100 : quality)) == 0;
    if (!ok) Log::Error("image: cannot write " + file.string() + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace escape
