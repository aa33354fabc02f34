/*
 * Keeps scaled, cropped and flipped copies of textures on the renderer it is given. Get looks a
 * request up among the finished copies, then among the recent sightings, and has Make render a
 * copy once the same request comes back on the very next frame. EndFrame, Forget and Clear release
 * copies, so a pointer from Get is good only until one of them drops it. Get and EndFrame must be
 * given the same frame counter, rising by one per frame.
 */
#include "engine/backend/sdl/prescaled_textures.h"

#include <algorithm>

namespace escape {

namespace {

// Copies unused for this many frames give their memory back.
constexpr std::uint64_t kKeepFrames = 60;
// Sizes asked for that are remembered, to see which are asked for again.
constexpr size_t kSightings = 64;
// At most this many copies (a full-screen one is 8 MB at 1080 x 1920).
constexpr size_t kMaxEntries = 32;

}  // namespace

// Textures are compared by pointer, so Forget has to run before one is destroyed: a new texture at
// the same address would match the old copy.
bool PrescaledTextures::Key::operator==(const Key& o) const {
    return texture == o.texture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
           w == o.w && h == o.h && flip == o.flip;
}

PrescaledTextures::PrescaledTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    entries_.reserve(kMaxEntries);
    seen_.reserve(kSightings);
}

PrescaledTextures::~PrescaledTextures() { Clear(); }

void PrescaledTextures::Clear() {
    for (Entry& e : entries_) SDL_DestroyTexture(e.scaled);
    entries_.clear();
    seen_.clear();
}

SDL_Texture* PrescaledTextures::Get(SDL_Texture* texture, const SDL_Rect& src, int w, int h, int flip,
                                    std::uint64_t frame) {
    const Key key{texture, src, w, h, flip};
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.lastUsed = frame;
            return e.scaled;
        }
    }
    // Made on the second frame in a row that asks for it.
    auto sighting = std::find_if(seen_.begin(), seen_.end(), [&](const Sighting& s) { return s.key == key; });
    if (sighting == seen_.end()) {
        // Once the list is full, the sighting with the oldest frame is overwritten, so it stays at
        // 64.
        if (seen_.size() < kSightings) {
            seen_.push_back({key, frame});
        } else {
            *std::min_element(seen_.begin(), seen_.end(),
                              [](const Sighting& a, const Sighting& b) { return a.frame < b.frame; }) = {key, frame};
        }
        return nullptr;
    }
    // Seen in frame 10, a repeat in frame 10 or a return in frame 12 only notes the new frame; a
    // return in frame 11 goes on to make the copy.
    if (sighting->frame + 1 < frame || sighting->frame == frame) {
        sighting->frame = frame;
        return nullptr;
    }
    if (entries_.size() == kMaxEntries) return nullptr;
    SDL_Texture* scaled = Make(key);
    if (!scaled) return nullptr;
    entries_.push_back({key, scaled, frame});
    *sighting = seen_.back();
    seen_.pop_back();
    return scaled;
}

SDL_Texture* PrescaledTextures::Make(const Key& key) {
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!scaled) return nullptr;
    // The caller may be drawing into a target of its own, so it is noted here and set again after
    // the copy.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, scaled) != 0) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    // The pixels are copied as they are (no blending onto the cleared target,
    // which would darken soft edges), filtered as SDL filters them when scaling.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    // The source is also drawn directly, so its blend mode and tint are saved and put back below.
    // The copy itself is made untinted, which lets it serve draws of different colours.
    SDL_GetTextureBlendMode(key.texture, &mode);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(key.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(key.texture, &a);
    SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(key.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(key.texture, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_Rect dst{0, 0, key.w, key.h};
    SDL_RenderCopyEx(renderer_, key.texture, &key.src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(key.flip));
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(key.texture, mode);
    SDL_SetTextureColorMod(key.texture, r, g, b);
    SDL_SetTextureAlphaMod(key.texture, a);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    return scaled;
}

void PrescaledTextures::EndFrame(std::uint64_t frame) {
    for (size_t i = 0; i < entries_.size();) {
        // A copy last used in frame 100 outlives frame 160 and goes at the end of frame 161. The
        // last entry moves into the gap, so i stays put to check that one too.
        if (frame - entries_[i].lastUsed > kKeepFrames) {
            SDL_DestroyTexture(entries_[i].scaled);
            entries_[i] = entries_.back();
            entries_.pop_back();
        } else {
            ++i;
        }
    }
}

void PrescaledTextures::Forget(SDL_Texture* texture) {
    for (size_t i = 0; i < entries_.size();) {
        if (entries_[i].key.texture == texture) {
            SDL_DestroyTexture(entries_[i].scaled);
            entries_[i] = entries_.back();
            entries_.pop_back();
        } else {
            ++i;
        }
    }
    std::erase_if(seen_, [texture](const Sighting& s) { return s.key.texture == texture; });
}

}  // namespace escape
