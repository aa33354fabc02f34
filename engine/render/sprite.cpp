/*
 * Builds a sprite over a whole image and converts its pixel rectangle to world units.
 */
#include "engine/render/sprite.h"

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/render/image_sizes.h"

namespace escape {

Vec2 Sprite::Size() const {
    // Guards the division, since the field is public: 64 pixels at 32 per unit make 2 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {rect.width / ppu, rect.height / ppu};
}

Rect Sprite::LocalBounds() const {
    Vec2 size = Size();
    // A 2 x 1 sprite with its pivot at (0.5, 0.5) starts at (-1, -0.5).
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

std::shared_ptr<Sprite> Sprite::FromImage(const std::filesystem::path& imageFile, float pixelsPerUnit) {
    // Goes through the run's ImageSizes, so repeated loads share its cache and its installed
    // probe.
    auto size = RunContext::Current().Service<ImageSizes>().SizeOf(imageFile);
    if (!size || size->width <= 0 || size->height <= 0) {
        Log::Error("sprite: cannot read the size of the image " + imageFile.string());
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->imageFile = imageFile;
    sprite->name = imageFile.stem().string();
    sprite->imageWidth = size->width;
    sprite->imageHeight = size->height;
    sprite->rect = Rect(0, 0, static_cast<float>(size->width), static_cast<float>(size->height));
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return sprite;
}

}  // namespace escape
