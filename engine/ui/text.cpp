/*
 * Measures the text for layout, passing a wrap width of 0 when lines must not wrap.
 */
#include "engine/ui/text.h"

#include "engine/core/transform.h"
#include "engine/render/text_metrics.h"

namespace escape {

float Text::PreferredWidth() const {
    return MeasureText(text, font, static_cast<float>(fontSize), 0).x;
}

float Text::PreferredHeight() const {
    float wrap = 0;
    if (horizontalOverflow == HorizontalWrapMode::Wrap) {
        if (RectTransform* rt = GetRectTransform()) wrap = rt->Size().x;
    }
    // Spacing scales the whole measured height: 48 at 1.5 gives 72.
    return MeasureText(text, font, static_cast<float>(fontSize), wrap).y * lineSpacing;
}

}  // namespace escape
