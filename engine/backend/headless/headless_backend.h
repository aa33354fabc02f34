#pragma once
#include <cstdint>
#include <memory>

#include "engine/backend/backend.h"

namespace escape {

class OffscreenRenderer;

// No display: fixed steps, no events of its own (tests and scripts inject
// input). With `draw`, each presented frame is drawn off-screen by SDL's
// software renderer, the same drawing as the window's, for PNG frames.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(BackendOptions options);
    ~HeadlessBackend() override;
    bool Open(RunContext& run) override;
    bool PollEvents(RunContext& run) override;
    double NextDelta(RunContext& run) override;
    void Present(RunContext& run) override;
    bool SaveFrame(RunContext& run, const std::filesystem::path& file) override;
    std::optional<PixelImage> CaptureFrame(RunContext& run) override;
    std::string Name() const override { return "headless"; }

private:
    // Draws the run's current frame; false when it cannot draw.
    bool Draw(RunContext& run);
    // The frame of this step, drawn once: a shot after the present reuses it.
    bool EnsureDrawn(RunContext& run);

    BackendOptions options_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
    std::uint64_t drawnFrame_ = UINT64_MAX;  // the run's frame count when last drawn
};

}  // namespace escape
