#include "engine/render/text_layout.h"

#include <algorithm>
#include <string_view>

namespace escape {

Vec2 TextBlock::Size() const {
    float w = 0;
    for (const auto& line : lines) w = std::max(w, line.width);
    return {w, lineHeight * static_cast<float>(lines.size())};
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);  // a stray continuation byte, or a sequence cut short
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||    // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303F) ||    // radicals, CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||    // Hiragana, Katakana
           (c >= 0x3100 && c <= 0x31FF) ||    // Bopomofo, Katakana extensions
           (c >= 0x3200 && c <= 0x4DBF) ||    // enclosed, compatibility, extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||    // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width forms
           (c >= 0x20000 && c <= 0x3134F);    // supplementary ideographs
}

namespace {

struct Word {
    std::vector<char32_t> chars;
    bool spaceBefore = false;
};

std::string Encode(const std::vector<char32_t>& chars) {
    std::string s;
    for (char32_t c : chars) AppendUtf8(s, c);
    return s;
}

bool IsHangul(char32_t c) { return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF); }

// Chinese and Japanese break between any two characters; Korean, like Latin,
// between words.
bool BreaksAround(char32_t c) { return IsCjk(c) && !IsHangul(c); }

// Closing punctuation and small kana never start a line: they stay with the
// character before them.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosers =
        U"、。，．：；！？）」』】〉》〕・ー"
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャ"
        U"ュョヮヵヶ〜～.,:;!?)]}%";
    return kClosers.find(c) != std::u32string_view::npos;
}

// Opening brackets never end a line: they stay with the character after them.
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpeners = U"（「『【〈《〔([{";
    return kOpeners.find(c) != std::u32string_view::npos;
}

// Splits one paragraph into breakable pieces: runs of non-space text, and
// single Chinese and Japanese characters (a line may break between any two of
// them), with the punctuation that may not lead or end a line kept on.
std::vector<Word> SplitWords(const std::vector<char32_t>& para) {
    std::vector<Word> words;
    bool pendingSpace = false;
    for (char32_t c : para) {
        if (c == ' ' || c == '\t') {
            pendingSpace = true;
            continue;
        }
        bool split = words.empty() || pendingSpace;
        if (!split) {
            const char32_t before = words.back().chars.back();
            split = (BreaksAround(c) || BreaksAround(before)) && !NoBreakBefore(c) && !NoBreakAfter(before);
        }
        if (split) words.push_back({{}, pendingSpace});
        words.back().chars.push_back(c);
        pendingSpace = false;
    }
    return words;
}

}  // namespace

TextBlock LayoutText(std::string_view text, float wrapWidth, float lineHeight, const LineWidth& width) {
    TextBlock block;
    block.lineHeight = lineHeight;
    auto all = DecodeUtf8(text);
    std::vector<std::vector<char32_t>> paragraphs(1);
    for (char32_t c : all) {
        if (c == '\r') continue;
        if (c == '\n') {
            paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(c);
        }
    }
    for (const auto& para : paragraphs) {
        if (wrapWidth <= 0) {
            std::string s = Encode(para);
            float w = width(s);
            block.lines.push_back({std::move(s), w});
            continue;
        }
        auto words = SplitWords(para);
        std::vector<char32_t> line;
        auto flush = [&] {
            std::string s = Encode(line);
            float w = width(s);
            block.lines.push_back({std::move(s), w});
            line.clear();
        };
        for (auto& word : words) {
            if (!line.empty()) {
                std::vector<char32_t> candidate = line;
                if (word.spaceBefore) candidate.push_back(' ');
                candidate.insert(candidate.end(), word.chars.begin(), word.chars.end());
                if (width(Encode(candidate)) <= wrapWidth) {
                    line = std::move(candidate);
                    continue;
                }
                flush();
            }
            line = word.chars;
            // A single word wider than the line is broken between characters.
            while (line.size() > 1 && width(Encode(line)) > wrapWidth) {
                size_t keep = line.size() - 1;
                while (keep > 1 && width(Encode({line.begin(), line.begin() + static_cast<long>(keep)})) > wrapWidth)
                    --keep;
                std::vector<char32_t> rest(line.begin() + static_cast<long>(keep), line.end());
                line.resize(keep);
                flush();
                line = std::move(rest);
            }
        }
        flush();
    }
    return block;
}

}  // namespace escape
