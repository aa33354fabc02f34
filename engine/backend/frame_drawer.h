#pragma once
// Draws one frame of a run on a render device: each enabled camera in
// ascending depth (the first clears to its background colour) draws its
// sprite renderers and the canvases shown through it, sorted by sorting
// layer, sorting order and farthest z first, then its vignette; after every
// camera, the screen-space overlay canvases in ascending sorting order. On a
// canvas, images and texts are drawn in hierarchy order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/render/render_device.h"
#include "engine/ui/graphic.h"

namespace escape {

class Canvas;
class Image;
class SpriteRenderer;
class Text;

// One drawer per render device: it keeps the buffers a frame fills (lists of
// cameras and renderers, vertices), so a steady frame allocates nothing.
class FrameDrawer {
public:
    void Draw(RunContext& run, RenderDevice& device);

    struct DrawItem {
        int layer;
        int order;
        float z;
        size_t sequence;
        SpriteRenderer* sprite;
        Canvas* canvas;
    };

    // Engine screen points (from the bottom-left) to device pixels (from the top-left).
    struct ScreenMap {
        float sx = 1, sy = 1, deviceHeight = 0;
        Vec2 operator()(Vec2 screen) const { return {screen.x * sx, deviceHeight - screen.y * sy}; }
    };

private:
    void DrawCanvas(Canvas& canvas, const ScreenMap& map, RenderDevice& device);
    void DrawUiTree(SceneObject& object, const Canvas& canvas, const ScreenMap& map, RenderDevice& device,
                    const Rect* clip);
    void DrawImage(Image& image, const Canvas& canvas, const ScreenMap& map, RenderDevice& device);
    void DrawText(const Text& text, const Canvas& canvas, const ScreenMap& map, RenderDevice& device);

    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> renderers_;
    std::vector<Canvas*> canvases_, overlays_, cameraCanvases_;
    std::vector<DrawItem> items_;
    std::vector<UIVertex> uiVertices_;
    std::vector<Vertex2D> vertices_;
    std::vector<Vec2> localPoints_, screenPoints_;
    std::string strippedText_;
};

// Text with rich-text tags (<b>, <i>, <color=...>, <size=...>) left out.
std::string StripRichText(std::string_view text);
// The same into `out`, reusing its room.
void StripRichText(std::string_view text, std::string& out);

}  // namespace escape
