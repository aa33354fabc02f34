#pragma once
// Keeps the graphics below it inside its rectangle: the drawing layer clips
// them, and pointers outside the rectangle do not hit them.
#include "engine/ui/ui_behaviour.h"

namespace escape {

class RectMask2D : public UIBehaviour {};

}  // namespace escape
