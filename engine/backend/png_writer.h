#pragma once
// Writes RGBA pixels as a PNG file with libpng, tuned for screenshots: the
// fastest deflate level and no row filters, which for flat game art costs a
// little size and saves most of the time of the default settings.
#include <cstdint>
#include <filesystem>

namespace escape {

// Rows from the top, `pitch` bytes apart; false (with a log line) on failure.
bool WritePngFile(const std::filesystem::path& file, const std::uint8_t* rgba, int width, int height, int pitch);

}  // namespace escape
