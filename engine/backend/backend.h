#pragma once
// What the executable needs of a platform backend: a window (or none), events
// turned into the run's input and application events, drawing, pacing, and
// PNG frames. The SDL backend is the windowed one; the headless backend has no
// display and may still draw off-screen for PNG frames.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/core_fwd.h"
#include "engine/render/pixel_image.h"

namespace escape {

struct BackendOptions {
    bool headless = true;
    bool fullscreen = false;
    int width = 540;   // window size in pixels (the headless screen uses the run's size)
    int height = 960;
    double fps = 60;          // frame pacing target
    bool fixedStep = false;   // windowed: step by 1/fps instead of the measured time
    bool draw = false;        // headless: draw frames off-screen (needed for PNG frames)
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window or surface; false (with a log line) when it cannot.
    virtual bool Open(RunContext& run) = 0;
    // Feeds window and input events to the run; false once the user asked to quit.
    virtual bool PollEvents(RunContext& run) = 0;
    // The delta for the next RunContext::Step (the fixed step when headless).
    virtual double NextDelta(RunContext& run) = 0;
    // Draws the frame that RunContext::Step produced and paces to the display.
    virtual void Present(RunContext& run) = 0;
    // Writes what the last frame showed as a PNG; false when this backend cannot draw.
    virtual bool SaveFrame(RunContext& run, const std::filesystem::path& file) = 0;
    // What the last frame showed, in memory; nothing when this backend cannot draw.
    virtual std::optional<PixelImage> CaptureFrame(RunContext& run) {
        (void)run;
        return std::nullopt;
    }
    virtual std::string Name() const = 0;
};

// The SDL window backend, or the headless one.
std::unique_ptr<Backend> CreateBackend(const BackendOptions& options);

// Reads an image file (PNG, SVG, ...) as pixels, e.g. a frame written by SaveFrame.
std::optional<PixelImage> LoadImageFile(const std::filesystem::path& file);
// Writes pixels as a JPEG file at quality 1..100; false (with a log line) on failure.
bool SaveJpegFile(const std::filesystem::path& file, const PixelImage& image, int quality);

}  // namespace escape
