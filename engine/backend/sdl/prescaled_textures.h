#pragma once
// Sprites drawn at another size than their image, kept scaled. SDL's software
// renderer scales a texture on every copy, into a surface it makes and frees
// each time (four allocations and a pass over the pixels). A picture that is
// drawn at the same size frame after frame (most of a scene) is scaled once
// into a texture of its own and then copied unscaled; one whose size changes
// every frame (a tween) is left to SDL, so nothing is made for nothing.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace escape {

class PrescaledTextures {
public:
    explicit PrescaledTextures(SDL_Renderer* renderer);
    ~PrescaledTextures();
    PrescaledTextures(const PrescaledTextures&) = delete;
    PrescaledTextures& operator=(const PrescaledTextures&) = delete;

    // The part `src` of `texture` at w x h pixels, flipped as asked; nullptr
    // when it is not (yet) worth keeping: the caller copies with scaling then.
    SDL_Texture* Get(SDL_Texture* texture, const SDL_Rect& src, int w, int h, int flip, std::uint64_t frame);
    // Drops what went unused for a while (called once a frame).
    void EndFrame(std::uint64_t frame);
    // Drops every copy made from this texture (before it is destroyed).
    void Forget(SDL_Texture* texture);
    void Clear();

    size_t Count() const { return entries_.size(); }

private:
    struct Key {
        SDL_Texture* texture;
        SDL_Rect src;
        int w, h, flip;
        bool operator==(const Key& o) const;
    };
    struct Entry {
        Key key;
        SDL_Texture* scaled;
        std::uint64_t lastUsed;
    };
    struct Sighting {
        Key key;
        std::uint64_t frame;
    };
    SDL_Texture* Make(const Key& key);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;
    std::vector<Sighting> seen_;  // asked-for sizes of the last frames, a fixed number
};

}  // namespace escape
