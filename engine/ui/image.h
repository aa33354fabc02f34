#pragma once
// A sprite drawn in a rectangle. The override sprite, when set, is drawn in
// place of the sprite. Sliced images keep the sprite's borders unscaled.
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace escape {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;  // nullptr: draw `sprite`
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;

    // The sprite that is drawn: the override sprite, else the sprite.
    const std::shared_ptr<Sprite>& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite = std::move(s);
        SetVerticesDirty();
    }
    void SetOverrideSprite(std::shared_ptr<Sprite> s) {
        overrideSprite = std::move(s);
        SetVerticesDirty();
    }

    // Sliced drawing only makes sense when the sprite has borders.
    bool HasBorder() const;
    // Sprite pixels per canvas unit (the sprite's pixels per unit over the scaler's reference).
    float PixelsPerUnit() const;
    // Sizes the rectangle to the active sprite's pixel size at pixelsPerUnit.
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;
};

}  // namespace escape
