#pragma once
// An RGBA image in memory, rows from the top (as in a PNG file). Frames
// captured from a backend and PNG files read back come as one.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace escape {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y from the top; transparent black outside.
    Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixel at a screen point (pixels from the bottom-left, as the engine counts).
    Rgba AtScreen(int x, int yFromBottom) const { return At(x, height - 1 - yFromBottom); }
};

}  // namespace escape
