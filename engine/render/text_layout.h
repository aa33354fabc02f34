#pragma once
// Breaks a UTF-8 text into lines: at newlines always, and at spaces (or
// between CJK characters) when a line would pass the wrap width. One layout
// for measuring and drawing, so a preferred width is what gets drawn.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace escape {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextLine {
    std::string text;
    float width = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    Vec2 Size() const;  // widest line, lines x line height
};

// The width of a single line of text at the layout's font and size.
using LineWidth = std::function<float(std::string_view text)>;

// wrapWidth <= 0: no wrapping.
TextBlock LayoutText(std::string_view text, float wrapWidth, float lineHeight, const LineWidth& width);

// Decodes UTF-8 into code points; a bad byte becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
// Chinese, Japanese and Korean characters (and their punctuation and full-width forms).
bool IsCjk(char32_t codePoint);

}  // namespace escape
