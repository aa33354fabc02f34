/*
 * Turns styled text into measured lines and then into an SDL surface. Chain picks the fonts for a
 * style, and SplitRuns cuts a line into stretches of one font each. LineWidth and Render both go
 * through SplitRuns, so measuring and drawing make the same font choices. Layout comes first, and
 * its block should be rendered with the same style. Opened fonts and name lookups are cached for
 * the life of the library, failures included.
 */
#include "engine/backend/sdl/font_library.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

std::shared_ptr<FontLibrary> FontLibrary::Create() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<FontLibrary> library(new FontLibrary());
    library->files_ = FindFontFiles();
    return library;
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit shuts SDL_ttf down. Null entries are opens that
    // failed.
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    TTF_Quit();
}

// Style and hinting are set on the font handle itself, so bold and plain text of one file need
// separate entries. A failed open is cached as null, which keeps a bad file to one log line per
// key instead of one per text.
TTF_Font* FontLibrary::Open(const std::filesystem::path& file, int size, int ttfStyle) {
    auto key = std::make_tuple(file.string(), size, ttfStyle);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        Log::Error("text: cannot open the font " + file.string() + ": " + TTF_GetError());
    } else {
        TTF_SetFontStyle(font, ttfStyle);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    fonts_.emplace(key, font);
    return font;
}

// Fonts a game ships sit in the resource store under the name its texts use.
std::optional<std::filesystem::path> FontLibrary::StoreFont(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (auto it = storeFonts_.find(name); it != storeFonts_.end()) return it->second;
    std::optional<std::filesystem::path> file;
    if (RunContext* run = RunContext::CurrentOrNull(); run && Resources::IsSafePath(name))
        file = run->GetResources().FindFile(name, {".ttf", ".otf", ".ttc"});
    storeFonts_.emplace(name, file);
    return file;
}

// The order is the priority SplitRuns uses: the style's own font, then Latin, then CJK. Absent or
// unopenable files are skipped and a repeated font is added once, so the chain can be shorter than
// three, or empty.
std::vector<TTF_Font*> FontLibrary::Chain(const TextStyle& style) {
    int size = std::clamp(style.size, 1, 1000);
    int ttfStyle = (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
    std::vector<TTF_Font*> chain;
    auto add = [&](const std::optional<std::filesystem::path>& file) {
        if (!file) return;
        if (TTF_Font* f = Open(*file, size, ttfStyle); f && std::find(chain.begin(), chain.end(), f) == chain.end())
            chain.push_back(f);
    };
    add(StoreFont(style.font));
    add(files_.latin);
    add(files_.cjk);
    return chain;
}

// The chain must not be empty, because its first font stands in for characters that no font
// provides. Neighbouring characters with the same font share a run: if "ab" and "c" come from the
// first font and two characters between them from the second, the result is three runs.
std::vector<FontLibrary::Run> FontLibrary::SplitRuns(std::string_view line, const std::vector<TTF_Font*>& chain) {
    std::vector<Run> runs;
    for (char32_t c : DecodeUtf8(line)) {
        TTF_Font* pick = chain.front();
        for (TTF_Font* f : chain) {
            if (TTF_GlyphIsProvided32(f, static_cast<Uint32>(c))) {
                pick = f;
                break;
            }
        }
        if (runs.empty() || runs.back().font != pick) runs.push_back({pick, {}});
        AppendUtf8(runs.back().text, c);
    }
    return runs;
}

float FontLibrary::LineWidth(std::string_view line, const std::vector<TTF_Font*>& chain) {
    float total = 0;
    for (const auto& run : SplitRuns(line, chain)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) total += static_cast<float>(w);
    }
    return total;
}

TextBlock FontLibrary::Layout(std::string_view text, const TextStyle& style, float wrapWidth) {
    auto chain = Chain(style);
    if (chain.empty()) return {};
    int skip = 0;
    // The largest line skip in the chain serves every line, so spacing does not depend on which
    // fonts a line uses. Skips of 17 and 20 with a line spacing of 1.5 give 30 pixels; a spacing
    // of zero or less counts as 1.
    for (TTF_Font* f : chain) skip = std::max(skip, TTF_FontLineSkip(f));
    float lineHeight = static_cast<float>(skip) * (style.lineSpacing > 0 ? style.lineSpacing : 1);
    return LayoutText(text, wrapWidth, lineHeight, [&](std::string_view line) { return LineWidth(line, chain); });
}

// The caller owns the returned surface and must free it.
SDL_Surface* FontLibrary::Render(const TextBlock& block, const TextStyle& style, TextHAlign align) {
    auto chain = Chain(style);
    Vec2 size = block.Size();
    if (chain.empty() || block.lines.empty() || size.x < 1 || size.y < 1) return nullptr;
    int width = static_cast<int>(std::ceil(size.x));
    int height = static_cast<int>(std::ceil(size.y));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // Empty pixels are transparent white rather than transparent black, so filtered glyph edges do
    // not pick up a dark fringe.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int ascent = 0;
    for (TTF_Font* f : chain) ascent = std::max(ascent, TTF_FontAscent(f));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        float x = align == TextHAlign::Left     ? 0
                  : align == TextHAlign::Center ? (size.x - line.width) / 2
                                                : size.x - line.width;
        int penX = static_cast<int>(std::lround(x));
        int top = static_cast<int>(std::lround(static_cast<float>(i) * block.lineHeight));
        for (const auto& run : SplitRuns(line.text, chain)) {
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
            if (!glyphs) continue;
            // Copy coverage as it is (no blending onto the transparent block).
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            // Lowering each run by its difference in ascent puts all fonts on one baseline: with a
            // largest ascent of 15, a font with ascent 12 starts 3 pixels lower.
            SDL_Rect at{penX, top + ascent - TTF_FontAscent(run.font), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, out, &at);
            penX += glyphs->w;
            SDL_FreeSurface(glyphs);
        }
    }
    return out;
}

}  // namespace escape
