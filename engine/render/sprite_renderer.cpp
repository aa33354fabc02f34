/*
 * Turns a sprite's pivot-relative bounds into world space through the transform of the renderer's
 * object. WorldBounds builds on WorldCorners and fits an upright rectangle around its four points.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace escape {

bool SpriteRenderer::WorldCorners(Vec3 out[4]) const {
    if (!sprite || !GetTransform()) return false;
    Rect local = sprite->LocalBounds();
    float x0 = local.x, x1 = local.xMax(), y0 = local.y, y1 = local.yMax();
    // A flip mirrors the picture about the pivot.
    if (flipX) {
        // The ends swap sides but keep their slots: local x from -1 to 3 becomes 1 to -3, so
        // out[0] then lies on the right.
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    const Transform* t = GetTransform();
    out[0] = t->TransformPoint({x0, y0, 0});
    out[1] = t->TransformPoint({x0, y1, 0});
    out[2] = t->TransformPoint({x1, y1, 0});
    out[3] = t->TransformPoint({x1, y0, 0});
    return true;
}

Rect SpriteRenderer::WorldBounds() const {
    Vec3 c[4];
    if (!WorldCorners(c)) return {};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace escape
