#include "engine/backend/headless/headless_backend.h"

#include <cstdint>

#include "engine/backend/sdl/offscreen_renderer.h"
#include "engine/backend/sdl/sdl_services.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/render_types.h"

namespace escape {

HeadlessBackend::HeadlessBackend(BackendOptions options) : options_(options) {}
HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::Open(RunContext& run) {
    // Texts are measured with the real fonts whether or not frames are drawn,
    // so a run lays out the same with and without PNG frames.
    RegisterRenderTypes();  // sprites and atlases load from here on
    InstallSdlServices(run);
    return true;
}

bool HeadlessBackend::PollEvents(RunContext& run) { return !run.QuitRequested(); }
double HeadlessBackend::NextDelta(RunContext& run) { return run.Options().fixedStep; }

bool HeadlessBackend::Draw(RunContext& run) {
    if (!options_.draw) return false;
    const Screen& screen = run.GetScreen();
    if (!offscreen_ || offscreen_->Width() != screen.width || offscreen_->Height() != screen.height) {
        offscreen_ = OffscreenRenderer::Create(run, screen.width, screen.height);
        if (!offscreen_) return false;
    }
    offscreen_->Draw(run);
    drawnFrame_ = run.Frames().FrameCount();
    return true;
}

// A shot shows the frame last presented when no step came since, rather than
// drawing it a second time; so a change made between a present and a shot
// shows from the next frame on. A frame saved without a present is drawn.
bool HeadlessBackend::EnsureDrawn(RunContext& run) {
    const Screen& screen = run.GetScreen();
    if (offscreen_ && drawnFrame_ == run.Frames().FrameCount() && offscreen_->Width() == screen.width &&
        offscreen_->Height() == screen.height)
        return true;
    return Draw(run);
}

void HeadlessBackend::Present(RunContext& run) {
    if (options_.draw) Draw(run);
}

std::optional<PixelImage> HeadlessBackend::CaptureFrame(RunContext& run) {
    if (!EnsureDrawn(run)) return std::nullopt;
    return offscreen_->Capture();
}

bool HeadlessBackend::SaveFrame(RunContext& run, const std::filesystem::path& file) {
    if (!options_.draw) {
        Log::Warning("headless: drawing is off; no frame written to " + file.string());
        return false;
    }
    return EnsureDrawn(run) && offscreen_->SavePng(file);
}

}  // namespace escape
