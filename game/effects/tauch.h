#pragma once
// Recognises vertical swipes from every pointer event of the frame.
#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

namespace escape {

enum class slideVector { nullVector = 0, up = 1, down = 2, left = 3, right = 4 };

class Tauch : public Component, public IInputEventHandler {
public:
    Vec2 touchFirst;
    Vec2 touchSecond;
    slideVector currentVector = slideVector::nullVector;
    float timer = 0;
    float offsetTime = 0.1f;
    float SlidingDistance = 80;

    void OnInputEvent(const InputEvent& e) override;
};

}  // namespace escape
