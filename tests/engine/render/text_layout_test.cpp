/*
 * Checks how text is broken into lines, how UTF-8 is decoded and how text is measured. The
 * wrapping cases pass LayoutText a measure of ten pixels per character, so a wrap width divided by
 * ten is the number of characters that fit. Decoding is tested in both directions. Measuring goes
 * through the run's TextMetrics service, first with its built-in approximation and then with an
 * installed function.
 */
#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_metrics.h"

namespace escape {
namespace {

// Every character is 10 pixels wide: widths are easy to reason about.
float TenPerChar(std::string_view s) { return 10.0f * static_cast<float>(DecodeUtf8(s).size()); }

std::vector<std::string> Lines(const TextBlock& b) {
    std::vector<std::string> out;
    for (const auto& l : b.lines) out.push_back(l.text);
    return out;
}

// A wrap of 0 sets no width limit, so only line breaks in the text split it.
struct WrapCase {
    const char* text;
    float wrap;
    std::vector<std::string> lines;
};

class TextWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapping, BreaksWhereExpected) {
    const WrapCase& c = GetParam();
    TextBlock b = LayoutText(c.text, c.wrap, 12, TenPerChar);
    EXPECT_EQ(Lines(b), c.lines);
    for (const auto& line : b.lines) {
        // The width covers just the text kept on the line: "hello" is 50, without the space
        // dropped at the break.
        EXPECT_FLOAT_EQ(line.width, TenPerChar(line.text));
        // A single character may exceed the limit, since it can't be split: "x" is 10 wide in a
        // wrap of 5.
        if (c.wrap > 0 && DecodeUtf8(line.text).size() > 1) {
            EXPECT_LE(line.width, c.wrap) << line.text;
        }
    }
    EXPECT_FLOAT_EQ(b.Size().y, 12.0f * static_cast<float>(c.lines.size()));
}

// A line that fills the width exactly still fits, as "a b" does in 30, and a word too long for a
// line is cut between characters. For "光らない。壁" four characters would fit, but the full stop would
// then start a line, so "い" moves down with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapping,
    ::testing::Values(WrapCase{"hello world", 0, {"hello world"}},
                      WrapCase{"hello world", 110, {"hello world"}},
                      WrapCase{"hello world", 60, {"hello", "world"}},
                      WrapCase{"a b c d", 30, {"a b", "c d"}},
                      WrapCase{"one\ntwo", 0, {"one", "two"}},
                      WrapCase{"one\r\n\ntwo", 200, {"one", "", "two"}},
                      WrapCase{"abcdefgh", 30, {"abc", "def", "gh"}},
                      WrapCase{"你好世界", 25, {"你好", "世界"}},
                      WrapCase{"go 你好", 40, {"go 你", "好"}},
                      // Closing punctuation stays with the character before it, an opening bracket with the next.
                      WrapCase{"光らない。壁", 40, {"光らな", "い。壁"}},
                      WrapCase{"你好，世界", 20, {"你", "好，", "世界"}},
                      WrapCase{"看「钥匙」", 20, {"看", "「钥", "匙」"}},
                      // Korean breaks between words, not syllables.
                      WrapCase{"켜지지 않아요", 50, {"켜지지", "않아요"}},
                      WrapCase{"x", 5, {"x"}}));

// Each undecodable byte gives its own replacement character, so a sequence cut after two bytes
// gives two.
TEST(Utf8, BadBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"abc", U"abc"},
        {"\xE4\xBD\xA0", U"你"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xE4\xBD", U"\uFFFD\uFFFD"},          // cut short
        {"\x80" "a", U"\uFFFDa"},               // stray continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
    };
    for (const auto& c : cases) {
        auto decoded = DecodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected);
        std::string round;
        // Encodes the expected characters, not the original bytes, as replaced bytes can't be
        // recovered.
        for (char32_t cp : c.expected) AppendUtf8(round, cp);
        auto again = DecodeUtf8(round);
        EXPECT_EQ(std::u32string(again.begin(), again.end()), c.expected);
    }
}

TEST(TextMeasuring, ApproximationWithoutBackendAndInstalledMeasureWith) {
    escape::RunContext ctx;
    EXPECT_EQ(MeasureText("", "", 20), Vec2());
    EXPECT_EQ(MeasureText("abcd", "", 20), Vec2(40, 24));   // half the size per Latin character
    EXPECT_EQ(MeasureText("你好", "", 20), Vec2(40, 24));   // the full size per CJK character
    // Five characters at 10 make 50, over the limit of 30, so two lines of 24.
    EXPECT_EQ(MeasureText("ab cd", "", 20, 30).y, 48);     // wrapped on two lines
    // An installed measure replaces the approximation entirely: the height becomes 20, not 24.
    ctx.Service<TextMetrics>().SetMeasure([](std::string_view, std::string_view font, float size, float) {
        return Vec2(font == "Big" ? 100.0f : 1.0f, size);
    });
    EXPECT_EQ(MeasureText("abcd", "Big", 20), Vec2(100, 20));
}

}  // namespace
}  // namespace escape
