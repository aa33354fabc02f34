#pragma once
// Open fonts by file and pixel size, and texts laid out and rendered with a
// per-glyph fallback: each character comes from the first font that has it
// (the text's own font, then the CJK font, then the Latin font).
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/font_files.h"
#include "engine/render/text_layout.h"

namespace escape {

struct TextStyle {
    std::string font;  // a font in the resource store ("Fonts/Title"), else the Latin font
    int size = 14;     // pixels
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1;
};

class FontLibrary {
public:
    // Opens SDL_ttf and finds the fonts; nullptr when SDL_ttf cannot start.
    static std::shared_ptr<FontLibrary> Create();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFonts() const { return files_.latin || files_.cjk; }
    TextBlock Layout(std::string_view text, const TextStyle& style, float wrapWidth);
    // White text with alpha coverage, lines aligned within the block; nullptr for an empty block.
    SDL_Surface* Render(const TextBlock& block, const TextStyle& style, TextHAlign align);

private:
    FontLibrary() = default;
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    std::vector<TTF_Font*> Chain(const TextStyle& style);
    std::vector<Run> SplitRuns(std::string_view line, const std::vector<TTF_Font*>& chain);
    float LineWidth(std::string_view line, const std::vector<TTF_Font*>& chain);
    TTF_Font* Open(const std::filesystem::path& file, int size, int ttfStyle);
    std::optional<std::filesystem::path> StoreFont(const std::string& name);

    FontFiles files_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::map<std::string, std::optional<std::filesystem::path>> storeFonts_;
};

}  // namespace escape
