/*
 * Draws one frame of a run onto a render device. Draw gathers cameras, sprites and root canvases
 * in one walk, then goes through the cameras by depth, merging sprites and camera canvases into
 * one sorted list, and puts overlay canvases on top. Canvases are drawn by a recursive walk that
 * turns images into quads and texts into draw requests, narrowing the clip at masks. Positions
 * pass from world or local space to the run's screen, then through ScreenMap to device pixels. The
 * working lists are members reused between calls, so their contents hold only until the next use.
 */
#include "engine/backend/frame_drawer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/render/camera_vignette.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace escape {

namespace {

using ScreenMap = FrameDrawer::ScreenMap;
using DrawItem = FrameDrawer::DrawItem;

// Scales the run's screen to the device: a 540 wide screen on a 1080 wide device gives sx = 2. A
// screen side of zero leaves that factor at its default instead of dividing by it.
ScreenMap MakeMap(RunContext& run, RenderDevice& device) {
    const Screen& s = run.GetScreen();
    ScreenMap m;
    m.deviceHeight = static_cast<float>(device.Height());
    if (s.width > 0) m.sx = static_cast<float>(device.Width()) / static_cast<float>(s.width);
    if (s.height > 0) m.sy = static_cast<float>(device.Height()) / static_cast<float>(s.height);
    return m;
}

// Texture coordinates of a sprite's rectangle: left, top, right, bottom.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
// The sprite's rectangle counts from the top of the image, so rect.y gives the top coordinate. In
// a 256 wide image, x = 64 with width 64 gives u from 0.25 to 0.5. An unknown image size yields
// the full 0..1 range.
UvRect SpriteUv(const Sprite& s) {
    if (s.imageWidth <= 0 || s.imageHeight <= 0) return {};
    auto w = static_cast<float>(s.imageWidth), h = static_cast<float>(s.imageHeight);
    return {s.rect.x / w, s.rect.y / h, s.rect.xMax() / w, s.rect.yMax() / h};
}

void DrawSpriteRenderer(const SpriteRenderer& r, const Camera& camera, const ScreenMap& map, RenderDevice& device) {
    Vec3 corners[4];
    if (!r.WorldCorners(corners)) return;
    // The sprite is not null here, because Draw collects only renderers that have one.
    UvRect uv = SpriteUv(*r.sprite);
    // Bottom-left, top-left, top-right, bottom-right; this order has to match the one WorldCorners
    // fills in, or the picture turns or mirrors.
    const Vec2 uvs[4] = {{uv.u0, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}};
    Vertex2D v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = map(camera.WorldToScreenPoint(corners[i]).xy());
        v[i].uv = uvs[i];
        v[i].color = r.color;
    }
    device.DrawQuads(r.sprite->imageFile, v);
}

// --- UI -------------------------------------------------------------------------------

// Repeats the sprite at its native size from the rectangle's bottom-left;
// the last row and column are cut. False when there would be too many tiles.
template <class Quad>
bool TileImage(const Image& image, const Sprite& sprite, const Rect& r, const UvRect& uv, Quad&& quad) {
    constexpr float kMaxTiles = 4096;
    // A ratio of zero or less counts as 1, which keeps the tile size finite.
    float ppu = image.PixelsPerUnit() > 0 ? image.PixelsPerUnit() : 1;
    float tw = sprite.rect.width / ppu, th = sprite.rect.height / ppu;
    // Decided before the first quad is emitted, so after false the caller can draw the image
    // another way without leftovers. A 100 by 64 rectangle with 32 by 32 tiles needs ceil(3.125) *
    // 2 = 8. The negated comparisons also turn away NaN sizes.
    if (!(tw > 0) || !(th > 0) || std::ceil(r.width / tw) * std::ceil(r.height / th) > kMaxTiles) return false;
    // The small margin keeps rounding in the repeated additions from starting one more, hair-thin
    // row.
    for (float y = r.y; y < r.yMax() - 1e-4f; y += th) {
        float y1 = std::min(y + th, r.yMax());
        // With v from 0 to 1 and half a tile left, vTop becomes 0.5 and the lower half of the
        // picture shows.
        float vTop = uv.v1 - (uv.v1 - uv.v0) * (y1 - y) / th;  // a cut tile keeps its bottom part
        for (float x = r.x; x < r.xMax() - 1e-4f; x += tw) {
            float x1 = std::min(x + tw, r.xMax());
            // Columns are cut at the right: a quarter of a tile left over shows the left quarter
            // of the picture.
            float u1 = uv.u0 + (uv.u1 - uv.u0) * (x1 - x) / tw;
            quad(x, y, x1, y1, uv.u0, vTop, u1, uv.v1);
        }
    }
    return true;
}

// The quads of an image in its rectangle's local space, four vertices each
// (bottom-left, top-left, top-right, bottom-right).
void ImageQuads(const Image& image, const RectTransform& rect, std::vector<UIVertex>& out) {
    Rect r = rect.LocalRect();
    const Sprite* sprite = image.ActiveSprite().get();
    // Without a sprite the quad still gets coordinates and shows as a plain rectangle in the
    // image's colour.
    UvRect uv = sprite ? SpriteUv(*sprite) : UvRect{};
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float vTop, float u1, float vBottom) {
        out.push_back({{x0, y0, 0}, image.color, {u0, vBottom}});
        out.push_back({{x0, y1, 0}, image.color, {u0, vTop}});
        out.push_back({{x1, y1, 0}, image.color, {u1, vTop}});
        out.push_back({{x1, y0, 0}, image.color, {u1, vBottom}});
    };
    if (sprite && image.preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 &&
        r.height > 0) {
        // Fits the picture inside the rectangle and lets the pivot share out the spare room. A
        // square sprite in a 200 by 100 rectangle becomes 100 wide, and a pivot of 0.5 moves it
        // right by 50.
        float aspect = sprite->rect.width / sprite->rect.height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rect.pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rect.pivot.y;
            r.height = h;
        }
    }
    // When tiling is refused the code goes on, and the next test draws the sprite once, stretched
    // over the rectangle.
    if (sprite && image.type == Image::Type::Tiled && TileImage(image, *sprite, r, uv, quad)) return;
    if (!sprite || image.type != Image::Type::Sliced || sprite->border.IsZero()) {
        quad(r.x, r.y, r.xMax(), r.yMax(), uv.u0, uv.v0, uv.u1, uv.v1);
        return;
    }
    // Nine slices: the borders keep their size (in canvas units), shrunk
    // together when the rectangle is smaller than they are.
    const SpriteBorder& b = sprite->border;
    float ppu = image.PixelsPerUnit() > 0 ? image.PixelsPerUnit() : 1;
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5; the middle column is
    // then empty. Without this the slices would overlap.
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // At least 1, since the border coordinates divide by these.
    auto iw = static_cast<float>(std::max(1, sprite->imageWidth));
    auto ih = static_cast<float>(std::max(1, sprite->imageHeight));
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};  // bottom to top
    // Uses the border in image pixels, not the shrunk size above, so a squeezed border still shows
    // its whole strip of the picture.
    const float us[4] = {uv.u0, uv.u0 + b.left / iw, uv.u1 - b.right / iw, uv.u1};
    // Runs from v1 down to v0, because v grows downward in the image while ys grows upward.
    const float vs[4] = {uv.v1, uv.v1 - b.bottom / ih, uv.v0 + b.top / ih, uv.v0};  // bottom to top
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Leaving out the middle cell turns the sprite into a frame with a hole.
            if (i == 1 && j == 1 && !image.fillCenter) continue;
            // Skips cells with no area, as on a side without a border or where shrinking used up
            // the middle.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j]);
        }
    }
}

bool IsMaskClass(const Component& c) {
    const std::string& name = c.ClassName();
    return name == "RectMask2D" || name == "Mask";
}

// Masks (by their registered class names) keep their descendants inside their rectangle.
bool HasMask(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyRequested() && c->Enabled() && IsMaskClass(*c)) return true;
    }
    return false;
}

// Rectangles that do not meet give a zero size, not a negative one: 0..10 and 20..30 start at 20
// with width 0. Callers can therefore test for an empty area.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// A layer outside 0..31 has no bit in the mask and counts as seen; the range test also keeps the
// shift within the width of an int.
bool Sees(const Camera& camera, const SceneObject& object) {
    int layer = object.Layer();
    return layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) != 0;
}


}  // namespace

// Builds the quads in local space, lets mesh modifiers change them, then maps the result to the
// device in one batch. An image with no rectangle or with zero alpha is skipped before any of
// that.
void FrameDrawer::DrawImage(Image& image, const Canvas& canvas, const ScreenMap& map, RenderDevice& device) {
    RectTransform* rect = image.GetRectTransform();
    if (!rect || image.color.a <= 0) return;
    std::vector<UIVertex>& verts = uiVertices_;
    verts.clear();
    ImageQuads(image, *rect, verts);
    // Modifiers run in component order, and each works on what the one before it left.
    for (const auto& c : image.Owner()->Components()) {
        auto* modifier = dynamic_cast<IMeshModifier*>(c.get());
        if (!modifier || c->IsDestroyRequested() || !c->Enabled()) continue;
        modifier->ModifyVertices(verts);
    }
    const auto& material = image.MaterialForRendering();
    bool grey = material && material->GreyMode();
    std::vector<Vertex2D>& out = vertices_;
    // Sized after the modifiers ran, since they may change the count: 10 vertices leave 8, which
    // is two quads.
    out.resize(verts.size() - verts.size() % 4);  // whole quads only
    localPoints_.resize(out.size());
    screenPoints_.resize(out.size());
    for (size_t i = 0; i < out.size(); ++i) localPoints_[i] = verts[i].position.xy();
    canvas.LocalToScreen(*rect, localPoints_, screenPoints_);  // the rect's chain placed once, not per vertex
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].position = map(screenPoints_[i]);
        out[i].uv = verts[i].uv;
        out[i].color = verts[i].color;
        if (grey) {
            // Grey mode shows the brightness of the tinted picture: the tint is greyed too.
            Color& c = out[i].color;
            // A pure red tint becomes 0.299 in all three channels. Alpha is kept, so fading still
            // works in grey mode.
            float lum = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            c = Color(lum, lum, lum, c.a);
        }
    }
    const Sprite* sprite = image.ActiveSprite().get();
    static const std::filesystem::path kNoImage;
    device.DrawQuads(sprite ? sprite->imageFile : kNoImage, out, grey);
}

// Fills one text request for the device; line breaking and placing glyphs within the box are left
// to it.
void FrameDrawer::DrawText(const Text& text, const Canvas& canvas, const ScreenMap& map, RenderDevice& device) {
    RectTransform* rect = text.GetRectTransform();
    if (!rect || text.text.empty() || text.color.a <= 0) return;
    Rect screen = canvas.ScreenRect(*rect);
    // Screen y grows upward and device y downward, so the top-left corner comes from yMax.
    Vec2 topLeft = map({screen.x, screen.yMax()});
    Vec2 bottomRight = map({screen.xMax(), screen.y});
    // The text grows with everything that scales its rectangle (the canvas, tweens).
    Vec2 local = rect->Size();
    // A rectangle 50 units high that covers 100 device pixels gives 2, so font size 24 is drawn at
    // 48. A rectangle without height cannot be measured this way and takes the canvas scale.
    float scale = local.y > 0 ? (bottomRight.y - topLeft.y) / local.y : canvas.ScaleFactor() * map.sy;
    // Written as a negation so that NaN is turned away too.
    if (!(scale > 0)) return;
    TextDraw d;
    // Text without a '<' can hold no tag and skips the stripping pass.
    if (text.supportRichText && text.text.find('<') != std::string::npos) {
        StripRichText(text.text, strippedText_);
        d.text = strippedText_;
    } else {
        d.text = text.text;
    }
    d.font = text.font;
    d.size = static_cast<float>(text.fontSize) * scale;
    d.color = text.color;
    d.box = Rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    // The nine alignments form a 3 by 3 grid, row by row: 5 gives column 2 and row 1. Clamping
    // keeps both casts within the three values.
    int a = std::clamp(static_cast<int>(text.alignment), 0, 8);
    d.hAlign = static_cast<TextHAlign>(a % 3);
    d.vAlign = static_cast<TextVAlign>(a / 3);
    d.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    d.clipVertical = text.verticalOverflow == VerticalWrapMode::Truncate;
    d.lineSpacing = text.lineSpacing;
    d.bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    d.italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    device.DrawText(d);
}

// Draws an object's own images and texts, then its children in order, so children lie over their
// parent and later siblings over earlier ones. `clip` is the rectangle already set on the device,
// null for none, and it is set again by the time the call returns.
void FrameDrawer::DrawUiTree(SceneObject& object, const Canvas& canvas, const ScreenMap& map, RenderDevice& device,
                             const Rect* clip) {
    // Ends the walk for the whole subtree, whereas a disabled component below is skipped on its
    // own and the children are still visited.
    if (!object.ActiveSelf() || object.IsDestroyRequested()) return;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyRequested() || !c->Enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            DrawImage(*image, canvas, map, device);
        } else if (auto* text = dynamic_cast<Text*>(c.get())) {
            DrawText(*text, canvas, map, device);
        }
    }
    Rect childClip;
    const Rect* inner = clip;
    RectTransform* rect = object.GetRectTransform();
    // Tested after the object's own drawing, so a mask cuts its descendants and not the image
    // beside it.
    if (rect && HasMask(object)) {
        Rect screen = canvas.ScreenRect(*rect);
        Vec2 topLeft = map({screen.x, screen.yMax()}), bottomRight = map({screen.xMax(), screen.y});
        Rect box(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
        // Nested masks can only narrow the area. The result lives in this call's frame, which
        // outlasts the recursion that points to it.
        childClip = clip ? Intersect(*clip, box) : box;
        inner = &childClip;
        device.SetClip(inner);
    }
    for (Transform* child : object.GetTransform()->Children()) {
        DrawUiTree(*child->Owner(), canvas, map, device, inner);
    }
    // Puts back the caller's clip, or the next sibling would be cut by this object's mask.
    if (inner != clip) device.SetClip(clip);
}

void FrameDrawer::DrawCanvas(Canvas& canvas, const ScreenMap& map, RenderDevice& device) {
    // Overlays start without a clip, as they may cover the whole device.
    DrawUiTree(*canvas.Owner(), canvas, map, device, nullptr);
}

std::string StripRichText(std::string_view text) {
    std::string out;
    StripRichText(text, out);
    return out;
}

// Removes known tags and keeps everything else: "<b>Hi</b> <3" becomes "Hi <3", because the last
// '<' has no closing bracket. `text` must not point into `out`, which is cleared before reading
// starts.
void StripRichText(std::string_view text, std::string& out) {
    static constexpr std::string_view kTags[] = {"b", "i", "color", "size", "material", "quad"};
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view inner = text.substr(i + 1, close - i - 1);
                // Dropping the slash lets closing tags match the same names as opening ones.
                if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
                // Cuts off a value, so "color=red" is looked up as "color"; with no '=' the whole
                // text is the name. The comparison is exact, capitals included.
                std::string_view name = inner.substr(0, inner.find('='));
                if (std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag loses nothing: its '<' is copied and the scan resumes at the next
        // character, so in "<<b>" the inner tag is still found.
        out += text[i++];
    }
}

// Draws back to front: the clear, the cameras by rising depth, then the overlays. The device's
// clip is back to none before the overlays begin.
void FrameDrawer::Draw(RunContext& run, RenderDevice& device) {
    device.BeginFrame();
    ScreenMap map = MakeMap(run, device);
    auto& layers = run.Service<SortingLayers>();

    // One walk over the run's components finds the cameras, sprites and canvases.
    cameras_.clear();
    // Refilled every frame, since the pointers are not owned and components may have gone since
    // the last one.
    renderers_.clear();
    canvases_.clear();
    run.Objects().ForEachComponentOfType<Component>([this](Component* c) {
        if (auto* camera = dynamic_cast<Camera*>(c)) {
            if (camera->Enabled()) cameras_.push_back(camera);
        } else if (auto* renderer = dynamic_cast<SpriteRenderer*>(c)) {
            if (renderer->Enabled() && renderer->sprite) renderers_.push_back(renderer);
        } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
            // Taken without a check here; the sorting into overlays and camera canvases below
            // looks at the enabled state.
            canvases_.push_back(canvas);
        }
    });
    // Stable insertion sort by depth, in place: a scene has a camera or two.
    for (size_t i = 1; i < cameras_.size(); ++i) {
        // The strict comparison leaves cameras of equal depth in the order they were found.
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
    }

    overlays_.clear();
    cameraCanvases_.clear();
    for (Canvas* c : canvases_) {
        // A nested canvas is reached through the tree of its root; listing it here as well would
        // draw it twice.
        if (!c->Enabled() || !c->IsRootCanvas()) continue;
        // A canvas whose camera is missing or switched off falls through to the overlays and stays
        // visible.
        if (c->renderMode != RenderMode::ScreenSpaceOverlay && c->WorldCamera() && c->WorldCamera()->Enabled() &&
            c->WorldCamera()->IsActiveAndEnabled()) {
            cameraCanvases_.push_back(c);
        } else {
            overlays_.push_back(c);
        }
    }

    // The clear otherwise happens in the first camera's turn, which never comes without a camera.
    if (cameras_.empty()) device.Clear(Color::Black());
    Rect fullArea(0, 0, static_cast<float>(device.Width()), static_cast<float>(device.Height()));
    for (size_t ci = 0; ci < cameras_.size(); ++ci) {
        Camera& camera = *cameras_[ci];
        // The camera draws inside its viewport only (cut to the screen).
        Rect view = camera.PixelRect();
        Vec2 topLeft = map({view.x, view.yMax()}), bottomRight = map({view.xMax(), view.y});
        Rect area = Intersect(fullArea, Rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
        // Half a pixel of tolerance absorbs rounding in the mapping, so a full-screen camera is
        // drawn without a clip.
        const bool whole = std::fabs(area.x - fullArea.x) < 0.5f && std::fabs(area.y - fullArea.y) < 0.5f &&
                           std::fabs(area.width - fullArea.width) < 0.5f && std::fabs(area.height - fullArea.height) < 0.5f;
        const Rect* clip = whole ? nullptr : &area;
        // Only the camera of lowest depth clears; later ones draw over what is there. If its
        // viewport is smaller than the screen, the surroundings stay black and a quad paints the
        // background inside it.
        if (ci == 0) {
            device.Clear(whole ? camera.backgroundColor : Color::Black());
            if (!whole && area.width > 0 && area.height > 0) {
                const Vertex2D fill[4] = {{{area.x, area.yMax()}, {}, camera.backgroundColor},
                                          {{area.x, area.y}, {}, camera.backgroundColor},
                                          {{area.xMax(), area.y}, {}, camera.backgroundColor},
                                          {{area.xMax(), area.yMax()}, {}, camera.backgroundColor}};
                static const std::filesystem::path kNoImage;
                device.DrawQuads(kNoImage, fill);
            }
        }
        // Placed after the clear, so a first camera with nothing on the screen still wipes the
        // previous frame.
        if (area.width <= 0 || area.height <= 0) continue;
        device.SetClip(clip);
        items_.clear();
        size_t sequence = 0;
        for (SpriteRenderer* r : renderers_) {
            // This is the object's layer, matched against the camera's mask; the sorting layer
            // used below is a separate setting.
            if (!Sees(camera, *r->Owner())) continue;
            items_.push_back({layers.DrawIndex(r->sortingLayerName), r->sortingOrder, r->GetTransform()->Position().z,
                              sequence++, r, nullptr});
        }
        for (Canvas* c : cameraCanvases_) {
            if (c->WorldCamera() != &camera) continue;
            // Gives the canvas a depth among the sprites. A camera at z = -10 with a plane
            // distance of 100 puts it at 90, behind a sprite at 0 of the same layer and order.
            float z = camera.GetTransform()->Position().z + c->planeDistance;
            items_.push_back({layers.DrawIndex(c->sortingLayerName), c->sortingOrder, z, sequence++, nullptr, c});
        }
        // The sequence breaks every tie, so an unstable sort keeps the order (and needs no buffer).
        std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
            // Layer outranks order, and order outranks depth, so z matters only between items
            // equal in both.
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;  // farther first
            return a.sequence < b.sequence;
        });
        for (const DrawItem& item : items_) {
            if (item.sprite) {
                DrawSpriteRenderer(*item.sprite, camera, map, device);
            } else {
                // The viewport clip is passed down so that masks inside the canvas intersect with
                // it and restore it afterwards.
                DrawUiTree(*item.canvas->Owner(), *item.canvas, map, device, clip);
            }
        }
        // Comes after the items so that the vignette lies over the camera's picture, and before
        // the clip is lifted so that it stays in the viewport.
        for (const auto& c : camera.Owner()->Components()) {
            auto* v = dynamic_cast<CameraVignette*>(c.get());
            if (v && !c->IsDestroyRequested() && v->Enabled()) device.DrawVignette(v->ToDraw(area));
        }
        // Without this the overlays would be cut to the last camera's viewport.
        if (clip) device.SetClip(nullptr);
    }
    // Insertion by sorting order, stable, in place: there are a few overlays at most.
    for (size_t i = 1; i < overlays_.size(); ++i) {
        // Overlays of equal order keep the order in which they were found.
        for (size_t j = i; j > 0 && overlays_[j]->sortingOrder < overlays_[j - 1]->sortingOrder; --j)
            std::swap(overlays_[j], overlays_[j - 1]);
    }
    for (Canvas* c : overlays_) DrawCanvas(*c, map, device);
    device.EndFrame();
}

}  // namespace escape
