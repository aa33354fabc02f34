#pragma once
// Helpers for tests that run the built escape executable and probe the PNG
// frames it writes against where the scene itself puts its sprites.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/core/camera.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/temp_folder.h"
#include "engine/render/pixel_image.h"

extern char** environ;

namespace escape::frame_probe {

// A fresh folder for one run's frames, removed afterwards.
using ScratchFolder = escape::testing::TempFolder;

// Runs the executable with these arguments (no shell in between); its exit code, or -1.
// Its save and preferences go to a scratch folder, not the user's.
inline int RunEscape(const std::vector<std::string>& args) {
    ScratchFolder data;
    std::vector<std::string> all{ESCAPE_EXE, "--data-dir", data.Path().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("ESCAPE_ASSETS_DIR", ESCAPE_ASSETS_DIR, 1);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

inline Rgba ToRgba(Color c) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

inline bool Near(Rgba a, Rgba b, int tolerance = 6) {
    auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline std::string Describe(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

struct Point {
    int x, y;  // screen pixels from the bottom-left
};

// A sprite of the scene: where it lands on the screen and what its image holds.
struct SpriteOnScreen {
    Rect screen;  // pixels from the bottom-left
    PixelImage art;       // the sprite's image, rows from the top
    Rect rect;    // the sprite's rectangle of that image
    Color tint = Color::White();

    // The screen point at fractions (u, v) of the sprite from its bottom-left.
    Point At(float u, float v) const {
        return {static_cast<int>(screen.x + u * screen.width), static_cast<int>(screen.y + v * screen.height)};
    }
    // The art's pixel (tinted) under a screen point.
    Rgba ArtUnder(Point p) const {
        float u = (static_cast<float>(p.x) + 0.5f - screen.x) / screen.width;
        float v = (static_cast<float>(p.y) + 0.5f - screen.y) / screen.height;
        return Tinted(art.At(static_cast<int>(rect.x + u * rect.width), static_cast<int>(rect.y + (1 - v) * rect.height)));
    }
    Rgba Tinted(Rgba c) const {
        auto by = [](uint8_t channel, float f) {
            return static_cast<uint8_t>(std::lround(static_cast<float>(channel) * std::clamp(f, 0.0f, 1.0f)));
        };
        return Rgba{by(c.r, tint.r), by(c.g, tint.g), by(c.b, tint.b), by(c.a, tint.a)};
    }
    // The art's pixel under fractions (u, v), when the art is one flat colour around it
    // (so scaling and filtering cannot change what the frame shows there).
    std::optional<Rgba> FlatArtAt(float u, float v) const {
        int x = static_cast<int>(rect.x + u * rect.width), y = static_cast<int>(rect.y + (1 - v) * rect.height);
        Rgba c = art.At(x, y);
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (art.At(x + dx, y + dy) != c) return std::nullopt;
        return Tinted(c);
    }
};

// Where a sprite renderer lands on the screen through the camera, with its art
// (empty when its image cannot be read).
inline SpriteOnScreen PlaceSprite(const SpriteRenderer& r, const Camera& camera) {
    SpriteOnScreen s;
    Rect world = r.WorldBounds();
    Vec3 a = camera.WorldToScreenPoint({world.x, world.y, 0});
    Vec3 b = camera.WorldToScreenPoint({world.xMax(), world.yMax(), 0});
    s.screen = Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    s.rect = r.sprite->rect;
    s.tint = r.color;
    if (auto art = LoadImageFile(r.sprite->imageFile)) s.art = *art;
    return s;
}

}  // namespace escape::frame_probe
