/*
 * Draws quads, text and a vignette on an SDL renderer, keeping the textures it makes for later
 * frames. DrawQuads sends rectangles to CopyRect and gathers other shapes as triangles, flushing
 * them before each rectangle so that the drawing order holds. BeginFrame advances the frame number
 * that stamps cached texts and scaled copies, and EndFrame uses it to drop those left unused.
 * Images stay until the device is destroyed, and the renderer must outlive the device because the
 * textures belong to it.
 */
#include "engine/backend/sdl/sdl_render_device.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/backend/png_writer.h"
#include "engine/core/log.h"
#include "engine/render/camera_vignette.h"

namespace escape {

namespace {

// Rounds to the nearest step: 0.5 gives 127.5 and so 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// The largest side, in output pixels, of a triangle piece handed to SDL's
// rasteriser; far below the sizes where its software renderer misreads.
constexpr float kMaxTriangleSide = 256;

// Texts unused for this many frames give their textures back.
constexpr uint64_t kTextKeepFrames = 120;

// Expects 4 bytes per pixel in RGBA32 order, so callers convert first. The weights add up to 1,
// which keeps white at 255, while pure red becomes 76. Alpha is left alone, so soft edges survive.
void MakeGrey(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = row + x * 4;  // RGBA32: bytes r, g, b, a
            auto lum = static_cast<Uint8>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
            p[0] = p[1] = p[2] = lum;
        }
    }
    SDL_UnlockSurface(s);
}

}  // namespace

// The caller keeps ownership of the surface; only the converted copy is freed here. A null surface
// or a failed conversion gives nullopt.
std::optional<PixelImage> PixelImageFromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    PixelImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so the source advances by pitch while the image is packed at width
        // * 4 bytes per row.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, image.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool SavePixelImagePng(const PixelImage& image, const std::filesystem::path& file) {
    if (image.Empty()) return false;
    return WritePngFile(file, image.rgba.data(), image.width, image.height, image.width * 4);
}

// Without a font library the device still works, but DrawText draws nothing.
SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {
    // Needed for translucent plain rectangles, which take the renderer's draw blend mode and not a
    // texture's.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Only the software renderer scales on the processor; a GPU scales for free.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0)
        prescaled_ = std::make_unique<PrescaledTextures>(renderer_);
}

SdlRenderDevice::~SdlRenderDevice() { ReleaseAll(); }

// Scaled copies are keyed by the source textures' pointers, so they go before those textures do.
void SdlRenderDevice::ReleaseAll() {
    if (prescaled_) prescaled_->Clear();
    for (auto& textures : textures_) {
        for (auto& [key, t] : textures) {
            // Images that failed to load are stored as nullptr and have nothing to destroy.
            if (t) SDL_DestroyTexture(t);
        }
        textures.clear();
    }
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    if (vignette_) SDL_DestroyTexture(vignette_);
    vignette_ = nullptr;
}

// Asks the renderer each time, so a changed output size shows at once. The result is 0 if the
// query fails, which ReadPixels takes as nothing to read.
int SdlRenderDevice::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// To be called once per frame: PrescaledTextures makes a copy only when two requests carry
// consecutive frame numbers.
void SdlRenderDevice::BeginFrame() { ++frame_; }

void SdlRenderDevice::EndFrame() {
    if (prescaled_) prescaled_->EndFrame(frame_);
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last drawn in frame 10 is kept through frame 130 and dropped at the end of frame
        // 131.
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderDevice::Clear(Color c) {
    // Lifts a clip left over from earlier drawing, so that it does not cut what is drawn after the
    // clear.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::SetClip(const Rect* box) {
    if (!box) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // The edges are rounded, not the size, so boxes that share an edge meet on the same pixel. A
    // box at 10.4 with width 5.3 ends at 15.7 and covers pixels 10 up to 16, a width of 6.
    int x0 = static_cast<int>(std::lround(box->x)), y0 = static_cast<int>(std::lround(box->y));
    int x1 = static_cast<int>(std::lround(box->xMax())), y1 = static_cast<int>(std::lround(box->yMax()));
    // An empty clip would read as "no clip" to SDL: keep one pixel off-screen instead.
    SDL_Rect r = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Returns the cached texture of an image, loading it on first use; the device keeps ownership. The
// grey version is a texture of its own, made from a second load of the file. The result may be
// nullptr, on the first call or from a remembered failure.
SDL_Texture* SdlRenderDevice::Texture(const std::filesystem::path& image, bool grey) {
    auto& textures = textures_[grey ? 1 : 0];
    if (auto it = textures.find(std::string_view(image.native())); it != textures.end()) return it->second;
    SDL_Texture* texture = nullptr;
    SDL_Surface* loaded = IMG_Load(image.c_str());
    if (!loaded) {
        Log::Error("sprite: cannot load the image " + image.string() + ": " + IMG_GetError());
    } else {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (rgba) {
            // Has to follow the conversion, because MakeGrey relies on the RGBA32 byte layout.
            if (grey) MakeGrey(rgba);
            texture = SDL_CreateTextureFromSurface(renderer_, rgba);
            SDL_FreeSurface(rgba);
        }
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    textures.emplace(image.native(), texture);  // a failure is remembered too, so it is logged once
    return texture;
}

// Takes four corners per quad and ignores an incomplete group at the end. An empty path means
// plain colour, while an image that cannot be loaded draws nothing at all. The triangle batch is
// empty on entry and on return, so a batch holds quads of a single texture only.
void SdlRenderDevice::DrawQuads(const std::filesystem::path& image, std::span<const Vertex2D> corners, bool grey) {
    SDL_Texture* texture = nullptr;
    if (!image.empty()) {
        texture = Texture(image, grey);
        if (!texture) return;
    }
    for (size_t i = 0; i + 4 <= corners.size(); i += 4) {
        std::span<const Vertex2D, 4> quad(corners.data() + i, 4);
        std::optional<QuadRect> rect = QuadAsRect(quad);
        // A rotated rectangle without a texture goes as triangles, since SDL's rectangle fill
        // cannot rotate.
        if (rect && (texture || rect->angle == 0)) {
            FlushTriangles(texture);  // what came before is drawn first
            CopyRect(texture, *rect);
        } else {
            // SDL's software rasteriser reads outside the texture on large
            // triangles: other shapes go as pieces it draws exactly.
            SplitQuad(quad, kMaxTriangleSide, [this](std::span<const Vertex2D, 4> piece) { AddTriangles(piece); });
        }
    }
    FlushTriangles(texture);
}

void SdlRenderDevice::CopyRect(SDL_Texture* texture, const QuadRect& r) {
    // Written as a negation so that NaN sizes are turned away too.
    if (!(r.box.width > 0) || !(r.box.height > 0)) return;
    SDL_FRect dst{r.box.x, r.box.y, r.box.width, r.box.height};
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b), ToByte(r.color.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Turns a texture coordinate into a texel edge, held within the image: 0.25 of a 64 texel side
    // is 16, and 1.1 is held at 64.
    auto texel = [](float f, int size) { return std::clamp(static_cast<int>(std::lround(f * static_cast<float>(size))), 0, size); };
    int x0 = texel(r.u0, tw), x1 = texel(r.u1, tw), y0 = texel(r.v0, th), y1 = texel(r.v1, th);
    // A sliver thinner than a texel still shows the texel it lies on.
    if (x1 == x0) x1 < tw ? ++x1 : --x0;
    // On the far edge there is no texel after it, so the one before is taken: with 64 rows, 64..64
    // becomes 63..64, and elsewhere 10..10 becomes 10..11.
    if (y1 == y0) y1 < th ? ++y1 : --y0;
    SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    // Mirroring has to arrive as flipX or flipY; coordinates that run backwards give a negative
    // size and draw nothing.
    if (src.w <= 0 || src.h <= 0) return;
    int flip = (r.flipX ? SDL_FLIP_HORIZONTAL : 0) | (r.flipY ? SDL_FLIP_VERTICAL : 0);
    // Rotated pictures keep their fractional position and turn about their centre, which is what
    // SDL takes when no point is given. They bypass the scaled copies.
    if (r.angle != 0) {
        SDL_SetTextureColorMod(texture, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b));
        SDL_SetTextureAlphaMod(texture, ToByte(r.color.a));
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, r.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Upright pictures land on whole pixels, each edge rounded on its own, so
    // neighbours (slices, tiles) neither overlap nor leave a gap.
    auto left = static_cast<int>(std::lround(r.box.x)), top = static_cast<int>(std::lround(r.box.y));
    // Two tiles of width 10.5 side by side have edges 0, 10.5 and 21, which round to 0, 11 and 21:
    // the first is 11 pixels wide and the second 10, with no seam.
    SDL_Rect at{left, top, static_cast<int>(std::lround(r.box.xMax())) - left,
                static_cast<int>(std::lround(r.box.yMax())) - top};
    if (at.w <= 0 || at.h <= 0) return;
    SDL_Texture* drawn = texture;
    const SDL_Rect* part = &src;
    // A picture at its own size and unflipped needs no scaling, so it is copied straight from the
    // source.
    if (prescaled_ && (at.w != src.w || at.h != src.h || flip != 0)) {
        if (SDL_Texture* scaled = prescaled_->Get(texture, src, at.w, at.h, flip, frame_)) {
            // The copy already holds just the wanted part, scaled and flipped, so it is drawn
            // whole and must not be flipped a second time.
            drawn = scaled;
            part = nullptr;
            flip = 0;
        }
    }
    // The tint goes on whichever texture is drawn, and is set on each copy because the texture
    // keeps the tint of its last use.
    SDL_SetTextureColorMod(drawn, ToByte(r.color.r), ToByte(r.color.g), ToByte(r.color.b));
    SDL_SetTextureAlphaMod(drawn, ToByte(r.color.a));
    SDL_RenderCopyEx(renderer_, drawn, part, &at, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Corners must follow one another around the quad, as both triangles share the diagonal from
// corner 0 to corner 2. Indices count from the vertices already waiting, so a second quad gets 4,
// 5, 6 and 4, 6, 7.
void SdlRenderDevice::AddTriangles(std::span<const Vertex2D, 4> quad) {
    int first = static_cast<int>(triangleVertices_.size());
    for (const Vertex2D& s : quad) {
        triangleVertices_.push_back({{s.position.x, s.position.y},
                                     {ToByte(s.color.r), ToByte(s.color.g), ToByte(s.color.b), ToByte(s.color.a)},
                                     {s.uv.x, s.uv.y}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) triangleIndices_.push_back(first + k);
}

void SdlRenderDevice::FlushTriangles(SDL_Texture* texture) {
    if (triangleIndices_.empty()) return;
    // The colour comes with each vertex, so any tint CopyRect left on the texture is set back to
    // neutral.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, triangleVertices_.data(), static_cast<int>(triangleVertices_.size()),
                       triangleIndices_.data(), static_cast<int>(triangleIndices_.size()));
    triangleVertices_.clear();
    triangleIndices_.clear();
}

// Draws a text from a cached texture, laying it out and rendering it only when no cached text
// matches. Position, vertical alignment and colour are not part of the match, so a text that moves
// or fades keeps its texture; a change of wording, font, size, style, horizontal alignment, wrap
// width or clip height makes a new one.
void SdlRenderDevice::DrawText(const TextDraw& t) {
    if (!fonts_ || t.text.empty() || t.size <= 0 || t.color.a <= 0) return;
    const int size = std::max(1, static_cast<int>(std::lround(t.size)));
    // 0 stands for no wrapping, so a real wrap width is at least 1. In the next value, -1 stands
    // for no height limit, because 0 is a real height. The box size counts only where it shapes
    // the text.
    const int wrap = t.wrap ? std::max(1, static_cast<int>(std::lround(t.box.width))) : 0;
    const int clipHeight = t.clipVertical ? static_cast<int>(std::lround(t.box.height)) : -1;
    const int hAlign = static_cast<int>(t.hAlign);
    size_t hash = std::hash<std::string_view>{}(t.text);
    auto mix = [&hash](size_t v) { hash ^= v + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
    mix(std::hash<std::string_view>{}(t.font));
    mix(static_cast<size_t>(size));
    mix(static_cast<size_t>(wrap));
    mix(static_cast<size_t>(clipHeight));
    // Bold and italic take bits above the alignment, so the three share one number without
    // overlapping while hAlign is below 8.
    mix(static_cast<size_t>(hAlign) | (t.bold ? 8u : 0u) | (t.italic ? 16u : 0u));
    mix(std::hash<float>{}(t.lineSpacing));
    auto same = [&](const CachedText& c) {
        return c.size == size && c.wrap == wrap && c.clipHeight == clipHeight && c.hAlign == hAlign &&
               c.bold == t.bold && c.italic == t.italic && c.lineSpacing == t.lineSpacing && c.text == t.text &&
               c.font == t.font;
    };
    auto [first, last] = texts_.equal_range(hash);
    auto it = std::find_if(first, last, [&](const auto& entry) { return same(entry.second); });
    if (it == last) {
        TextStyle style;
        style.font = std::string(t.font);
        style.size = size;
        style.bold = t.bold;
        style.italic = t.italic;
        style.lineSpacing = t.lineSpacing;
        TextBlock block = fonts_->Layout(t.text, style, static_cast<float>(wrap));
        if (clipHeight >= 0 && block.lineHeight > 0) {
            // Lines that do not fit the box are left out whole.
            auto fit = static_cast<size_t>(std::floor((static_cast<float>(clipHeight) + 0.5f) / block.lineHeight));
            if (block.lines.size() > fit) block.lines.resize(fit);
        }
        CachedText cached;
        cached.text = std::string(t.text);
        cached.font = std::string(t.font);
        cached.size = size;
        cached.wrap = wrap;
        cached.clipHeight = clipHeight;
        cached.hAlign = hAlign;
        cached.bold = t.bold;
        cached.italic = t.italic;
        cached.lineSpacing = t.lineSpacing;
        // If rendering fails, the entry is stored without a texture, so the work is not tried
        // again while the entry stays cached.
        if (SDL_Surface* s = fonts_->Render(block, style, t.hAlign)) {
            cached.texture = SDL_CreateTextureFromSurface(renderer_, s);
            cached.width = s->w;
            cached.height = s->h;
            SDL_FreeSurface(s);
            if (cached.texture) SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        }
        it = texts_.emplace(hash, std::move(cached));
    }
    CachedText& c = it->second;
    // Stamped before the texture check, so that a text without a texture also stays cached as long
    // as it is asked for.
    c.lastUsed = frame_;
    if (!c.texture) return;
    float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    // A text wider than its box is not squeezed: centred in a box at 100 with width 200, a width
    // of 50 starts at 175 and a width of 240 starts at 80, hanging over on both sides.
    float x = t.hAlign == TextHAlign::Left     ? t.box.x
              : t.hAlign == TextHAlign::Center ? t.box.x + (t.box.width - w) / 2
                                               : t.box.xMax() - w;
    float y = t.vAlign == TextVAlign::Top      ? t.box.y
              : t.vAlign == TextVAlign::Middle ? t.box.y + (t.box.height - h) / 2
                                               : t.box.yMax() - h;
    // Whole pixels and the texture's own size, so the letters are copied unscaled and stay sharp.
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), c.width, c.height};
    SDL_SetTextureColorMod(c.texture, ToByte(t.color.r), ToByte(t.color.g), ToByte(t.color.b));
    SDL_SetTextureAlphaMod(c.texture, ToByte(t.color.a));
    SDL_RenderCopy(renderer_, c.texture, nullptr, &dst);
}

// Holds one vignette texture and rebuilds it when the key changes. The area's position is not in
// the key, so moving it only changes where the texture is drawn.
void SdlRenderDevice::DrawVignette(const VignetteDraw& v) {
    if (v.area.width < 1 || v.area.height < 1) return;
    // Worked out at half the resolution and stretched: the darkening is smooth.
    int w = std::max(1, static_cast<int>(v.area.width) / 2);
    // An area of 1080 x 1920 is worked out at 540 x 960, a quarter of the pixels.
    int h = std::max(1, static_cast<int>(v.area.height) / 2);
    char key[256];
    // Values are compared as printed, so changes too small to show in four decimals reuse the
    // texture.
    std::snprintf(key, sizeof key, "%d %d %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %d", w, h, v.color.r, v.color.g,
                  v.color.b, v.color.a, v.intensity, v.smoothness, v.center.x, v.center.y, v.rounded ? 1 : 0);
    if (!vignette_ || vignetteKey_ != key) {
        if (vignette_) SDL_DestroyTexture(vignette_);
        // Reset at once, so that a failure below does not leave a pointer to the destroyed
        // texture. The key is stored only on success, so a failed build is tried again on the next
        // draw.
        vignette_ = nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return;
        float aspect = v.area.width / v.area.height;
        Uint8 r = ToByte(v.color.r), g = ToByte(v.color.g), b = ToByte(v.color.b);
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            for (int x = 0; x < w; ++x) {
                // Samples the middle of each pixel, with the vertical axis pointing up: in a
                // texture 4 rows high, the top row lies at 0.875.
                Vec2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                        1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
                float keep = VignetteKeepAt(v, uv, aspect);
                Uint8* p = row + x * 4;
                p[0] = r;
                p[1] = g;
                p[2] = b;
                // The colour is the same in each pixel and only alpha varies. A keep of 1 leaves
                // the picture untouched; a keep of 0.25 with full colour alpha gives 0.75, stored
                // as 191.
                p[3] = ToByte((1 - keep) * v.color.a);
            }
        }
        SDL_UnlockSurface(s);
        vignette_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (!vignette_) return;
        SDL_SetTextureBlendMode(vignette_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(vignette_, SDL_ScaleModeLinear);
        vignetteKey_ = key;
    }
    SDL_FRect dst{v.area.x, v.area.y, v.area.width, v.area.height};
    SDL_RenderCopyF(renderer_, vignette_, nullptr, &dst);
}

// Reads the current render target into tightly packed rows of w * 4 bytes. An empty output gives
// nullopt quietly, while a failed read is logged.
std::optional<PixelImage> SdlRenderDevice::ReadPixels() const {
    int w = Width(), h = Height();
    if (w <= 0 || h <= 0) return std::nullopt;
    PixelImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        Log::Error(std::string("frame: cannot read the rendered pixels: ") + SDL_GetError());
        return std::nullopt;
    }
    return image;
}

}  // namespace escape
