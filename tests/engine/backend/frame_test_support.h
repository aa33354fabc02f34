/*
 * Helpers for tests that draw a scene and check its pixels. A test builds a run from DrawOptions,
 * adds a camera and sprites, opens the backend, and calls Frame to get an image. Near then
 * compares colours with some slack and Describe prints them for failure messages. Setup problems
 * are reported with EXPECT, so a helper marks the test failed but still returns.
 */
#pragma once
// A headless run that draws, with a camera showing 10 x 10 world units on a
// 200 x 200 screen (20 pixels per unit, the world origin at the centre).
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/backend.h"
#include "engine/core/camera.h"
#include "engine/core/run.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"

namespace escape::testing {

inline RunOptions DrawOptions(int w = 200, int h = 200) {
    RunOptions o;
    o.assetsDir = ESCAPE_ASSETS_DIR;
    o.screenWidth = w;
    o.screenHeight = h;
    return o;
}

// AddCamera's default background as bytes: 0.2 * 255 = 51. Change the two together.
constexpr Rgba kBackground{51, 51, 51, 255};

inline Camera* AddCamera(RunContext& run, Color background = Color(0.2f, 0.2f, 0.2f, 1)) {
    SceneObject* o = run.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform()->SetLocalPosition({0, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    // Half the visible height, so 5 shows 10 units, and 200 pixels / 10 units gives 20 pixels per
    // unit.
    cam->orthographicSize = 5;
    cam->backgroundColor = background;
    return cam;
}

inline std::unique_ptr<Backend> OpenDrawingBackend(RunContext& run) {
    RegisterRenderTypes();
    BackendOptions options;
    options.headless = true;
    options.draw = true;
    auto backend = CreateBackend(options);
    EXPECT_TRUE(backend->Open(run));
    return backend;
}

inline SpriteRenderer* AddSprite(RunContext& run, const char* path, Vec3 position = {}, Color color = Color::White()) {
    SceneObject* o = run.CreateObject(path);
    o->GetTransform()->SetLocalPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = run.GetResources().Load<Sprite>(path);
    EXPECT_TRUE(r->sprite) << path;
    r->color = color;
    return r;
}

// Steps a frame, presents it and captures what it shows.
inline PixelImage Frame(RunContext& run, Backend& backend) {
    run.Step();
    backend.Present(run);
    auto image = backend.CaptureFrame(run);
    EXPECT_TRUE(image.has_value());
    return image ? *image : PixelImage{};
}

// The tolerance is inclusive and applies to each channel alone, alpha included: 51 against 54
// passes by default, 51 against 55 does not.
inline bool Near(Rgba a, Rgba b, int tolerance = 3) {
    auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

inline std::string Describe(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace escape::testing
