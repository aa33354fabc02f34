#pragma once
// A sprite: a rectangle of an image with a pivot and a pixels-per-unit scale.
// Loaded from the resource store by path ("Sprites/Door" finds Door.png or
// Door.svg) or, for a sprite of an atlas, by "AtlasPath#spriteName".
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace escape {

// Edges kept unscaled when a sprite is drawn sliced, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite : public Resource {
public:
    std::filesystem::path imageFile;  // the image the pixels come from
    std::string name;                 // the sprite's name (its atlas entry or file stem)
    Rect rect;                        // pixels of the image; x, y from the image's top-left
    Vec2 pivot{0.5f, 0.5f};           // fraction of rect, from its bottom-left
    float pixelsPerUnit = 100;
    SpriteBorder border;
    int imageWidth = 0, imageHeight = 0;

    // The size in world units.
    Vec2 Size() const;
    // The rectangle in the sprite's local space (the pivot at the origin).
    Rect LocalBounds() const;

    // A sprite over the whole image, or nullptr (logged) when its size is unknown.
    static std::shared_ptr<Sprite> FromImage(const std::filesystem::path& imageFile, float pixelsPerUnit = 100);
};

}  // namespace escape
