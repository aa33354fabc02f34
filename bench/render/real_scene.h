#pragma once
// The scene of the real-frame benchmark: what a level of the game holds, run
// through the director. A room of sprites (an opaque wall and floor, a door
// that takes taps, a lamp whose state machine changes state on a timer and
// on taps, a bulb that a tween keeps pulsing), a box that slides back and
// forth through a trigger zone (contacts begin, stay and end), and a
// screen-space canvas of the reference size with a panel, two buttons with
// labels and two texts, one Latin and one Chinese.
#include <nlohmann/json.hpp>

namespace escape::bench {

nlohmann::json RealFrameScene();

}  // namespace escape::bench
