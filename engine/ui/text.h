#pragma once
// A line or block of text drawn in a rectangle. Its preferred size comes
// from the drawing layer's text measuring (TextMetrics), so layout matches
// what is drawn. Sizes are in canvas units.
#include <string>

#include "engine/ui/graphic.h"

namespace escape {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
public:
    std::string text;
    std::string font = "DejaVuSans";  // font name, resolved by the drawing layer
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool supportRichText = true;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) {
        if (value == text) return;
        text = std::move(value);
        SetVerticesDirty();
    }

    // Width of the text on one line, in canvas units.
    float PreferredWidth() const override;
    // Height of the text wrapped to the rectangle's width, in canvas units.
    float PreferredHeight() const override;
};

}  // namespace escape
