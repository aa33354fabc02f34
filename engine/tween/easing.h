#pragma once
// Easing curves: progress t in 0..1 to eased progress (OutBack overshoots 1).

namespace escape {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InQuart, OutQuart, InOutQuart, InBack, OutBack };

float EaseValue(Ease ease, float t);

}  // namespace escape
