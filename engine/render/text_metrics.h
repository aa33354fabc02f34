#pragma once
// Measures texts for layout (preferred widths). The backend installs a
// measure built on its fonts; without one, an approximation is used (half
// the size per Latin character, the full size per CJK character, lines of
// 1.2 x size). Per run (RunContext::Service<TextMetrics>()).
#include <functional>
#include <string_view>

#include "engine/core/math.h"

namespace escape {

class TextMetrics {
public:
    // The size in pixels of `text` drawn in `font` at `size` pixels, wrapped at
    // wrapWidth (<= 0: not wrapped).
    using MeasureFn = std::function<Vec2(std::string_view text, std::string_view font, float size, float wrapWidth)>;

    void SetMeasure(MeasureFn measure) { measure_ = std::move(measure); }
    bool HasBackendMeasure() const { return static_cast<bool>(measure_); }
    Vec2 Measure(std::string_view text, std::string_view font, float size, float wrapWidth = 0) const;

    static Vec2 Approximate(std::string_view text, float size, float wrapWidth);

private:
    MeasureFn measure_;
};

// Measures with the current run's text metrics.
Vec2 MeasureText(std::string_view text, std::string_view font, float size, float wrapWidth = 0);

}  // namespace escape
