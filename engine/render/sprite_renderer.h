#pragma once
// Draws a sprite at its scene object's transform. Cameras draw renderers by
// sorting layer, then sorting order, then farthest z first.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace escape {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The sprite's corners in world space (bottom-left, top-left, top-right,
    // bottom-right), flips applied; false without a sprite.
    bool WorldCorners(Vec3 out[4]) const;
    // The world rectangle around the corners (empty without a sprite).
    Rect WorldBounds() const;
};

}  // namespace escape
