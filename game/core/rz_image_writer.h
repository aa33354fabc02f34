#pragma once
// How the framework writes an image as JPEG: the platform backend fills the
// run's writer (RZImageWriters::Of().jpeg); tests put a fake there.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace escape {

// Pixels in memory: RGBA, 4 bytes each, rows from the top.
struct RZImageView {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> rgba;
    bool Valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

class RZJpegWriter {
public:
    virtual ~RZJpegWriter() = default;
    // Writes `image` to `file` at `quality` (1..100), replacing the file; false on failure.
    virtual bool WriteJpeg(const std::filesystem::path& file, const RZImageView& image, int quality) = 0;
};

// The run's image writers.
struct RZImageWriters {
    std::unique_ptr<RZJpegWriter> jpeg;
    static RZImageWriters& Of();
};

}  // namespace escape
