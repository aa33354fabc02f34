#pragma once
// Finds the font files the text drawing needs: DejaVu Sans for Latin text and
// WenQuanYi Micro Hei for Chinese, Japanese and Korean. Asks fontconfig
// first, then looks in the folders the Debian font packages install to.
#include <filesystem>
#include <optional>
#include <string>

namespace escape {

struct FontFiles {
    std::optional<std::filesystem::path> latin;
    std::optional<std::filesystem::path> cjk;
};

// Looks the fonts up once per call; logs one clear line for each missing one,
// naming the package that provides it.
FontFiles FindFontFiles();

}  // namespace escape
