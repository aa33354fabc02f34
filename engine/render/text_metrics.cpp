/*
 * Sizes text either with the installed measure or, lacking one, by running the shared line breaker
 * over estimated character widths.
 */
#include "engine/render/text_metrics.h"

#include "engine/core/run.h"
#include "engine/render/text_layout.h"

namespace escape {

Vec2 TextMetrics::Approximate(std::string_view text, float size, float wrapWidth) {
    auto width = [size](std::string_view line) {
        float w = 0;
        for (char32_t c : DecodeUtf8(line)) w += IsCjk(c) ? size : size * 0.5f;
        return w;
    };
    return LayoutText(text, wrapWidth, size * 1.2f, width).Size();
}

Vec2 TextMetrics::Measure(std::string_view text, std::string_view font, float size, float wrapWidth) const {
    // LayoutText would give empty text one line of height; here it measures zero.
    if (size <= 0 || text.empty()) return {};
    return measure_ ? measure_(text, font, size, wrapWidth) : Approximate(text, size, wrapWidth);
}

Vec2 MeasureText(std::string_view text, std::string_view font, float size, float wrapWidth) {
    return RunContext::Current().Service<TextMetrics>().Measure(text, font, size, wrapWidth);
}

}  // namespace escape
