/*
 * Bridges the game's JPEG writer interface to the backend's SaveJpegFile: each image view is
 * copied into a PixelImage that holds its own pixels, and the encoder's result is handed back to
 * the caller.
 */
#include "app/boot/jpeg_writer.h"

#include <algorithm>

#include "engine/backend/backend.h"
#include "engine/core/run.h"
#include "game/core/rz_image_writer.h"

namespace escape::app {

namespace {
class BackendJpegWriter : public RZJpegWriter {
public:
    bool WriteJpeg(const std::filesystem::path& file, const RZImageView& image, int quality) override {
        if (!image.Valid()) return false;
        PixelImage pixels;
        pixels.width = image.width;
        pixels.height = image.height;
        pixels.rgba.assign(image.rgba.begin(), image.rgba.end());
        return SaveJpegFile(file, pixels, quality);
    }
};
}  // namespace

void InstallJpegWriter(RunContext& run) {
    (void)run;  // the writers are a service of the current run
    // Installing again replaces the writer set before.
    RZImageWriters::Of().jpeg = std::make_unique<BackendJpegWriter>();
}

}  // namespace escape::app
