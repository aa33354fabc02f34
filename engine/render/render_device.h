#pragma once
// What a drawing backend offers the frame drawer. Positions are pixels of the
// output from its top-left corner (the drawer converts from the engine's
// bottom-left screen points). The device creates each image's texture once
// and caches it, and caches rendered texts until they change.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/text_layout.h"

namespace escape {

struct Vertex2D {
    Vec2 position;  // output pixels, from the top-left
    Vec2 uv;        // 0..1 over the whole image, from its top-left
    Color color = Color::White();
};

// What a text draw names is only borrowed for the call.
struct TextDraw {
    std::string_view text;
    std::string_view font;
    float size = 14;             // pixels
    Color color = Color::Black();
    Rect box;                    // output pixels, x, y the top-left corner
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool wrap = true;            // wrap at the box's width
    bool clipVertical = false;   // leave out lines that pass the box's bottom
    float lineSpacing = 1;
    bool bold = false;
    bool italic = false;
};

struct VignetteDraw {
    Color color = Color::Black();
    float intensity = 1;
    float smoothness = 0.01f;
    Vec2 center{0.5f, 0.5f};  // normalised, from the bottom-left
    bool rounded = true;
    Rect area;                // output pixels the camera drew, from the top-left
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Around each frame's drawing: caches drop what went unused for a while.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}
    virtual void Clear(Color color) = 0;
    // Limits drawing to a rectangle of output pixels (nullptr: the whole output).
    virtual void SetClip(const Rect* box) { (void)box; }
    // Textured quads (image empty: flat colour), four corners each in order
    // around the quad, blended by alpha; the vertex colour tints the texture.
    // `grey` draws the texture's luminance. Rectangles (see quad_shape.h)
    // are copied; other shapes are rasterised as triangles.
    virtual void DrawQuads(const std::filesystem::path& image, std::span<const Vertex2D> corners,
                           bool grey = false) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    virtual void DrawVignette(const VignetteDraw& vignette) = 0;
};

}  // namespace escape
