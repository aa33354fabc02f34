/*
 * Draws a run's frames into a memory surface with SDL's software renderer and hands the pixels out
 * as an image or a PNG. Create builds surface, renderer and device in that order, each resting on
 * the one before. Draw, Capture and SavePng share the one surface, so the last two give whatever
 * was last drawn there. Each flushes the renderer, because SDL may hold draw commands back in a
 * batch.
 */
#include "engine/backend/sdl/offscreen_renderer.h"

#include <SDL.h>

#include "engine/backend/frame_drawer.h"
#include "engine/backend/png_writer.h"
#include "engine/backend/sdl/sdl_render_device.h"
#include "engine/backend/sdl/sdl_services.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    FrameDrawer drawer;
    // Goes in reverse order of creation: the device uses the renderer, and the renderer writes
    // into the surface.
    ~Impl() {
        device.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OffscreenRenderer::~OffscreenRenderer() = default;

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(RunContext& run, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("headless: cannot draw a " + std::to_string(width) + " x " + std::to_string(height) + " screen");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    // Catches both failures, since the renderer stays null when the surface could not be made;
    // Impl's destructor then frees whatever exists.
    if (!impl->renderer) {
        Log::Error(std::string("headless: cannot make an off-screen renderer: ") + SDL_GetError());
        return nullptr;
    }
    impl->device = std::make_unique<SdlRenderDevice>(impl->renderer, RunFonts(run));
    return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(std::move(impl)));
}

int OffscreenRenderer::Width() const { return impl_->surface->w; }
int OffscreenRenderer::Height() const { return impl_->surface->h; }

void OffscreenRenderer::Draw(RunContext& run) {
    impl_->drawer.Draw(run, *impl_->device);
    SDL_RenderFlush(impl_->renderer);
}

std::optional<PixelImage> OffscreenRenderer::Capture() const {
    SDL_RenderFlush(impl_->renderer);
    return PixelImageFromSurface(impl_->surface);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    SDL_RenderFlush(impl_->renderer);
    SDL_Surface* s = impl_->surface;  // RGBA32 from its creation: encoded as it stands
    // SDL guarantees direct access to the pixels while the surface is locked, so the encoding
    // happens between lock and unlock.
    if (SDL_LockSurface(s) != 0) return false;
    bool ok = WritePngFile(file, static_cast<const std::uint8_t*>(s->pixels), s->w, s->h, s->pitch);
    SDL_UnlockSurface(s);
    return ok;
}

}  // namespace escape
