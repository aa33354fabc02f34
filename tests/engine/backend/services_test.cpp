// What an opened backend gives the run: real text measuring and image sizes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/image_sizes.h"
#include "engine/render/text_metrics.h"
#include "tests/engine/backend/frame_test_support.h"

namespace escape {
namespace {

using namespace escape::testing;

TEST(BackendServices, TextsAreMeasuredWithTheFonts) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    ASSERT_TRUE(ctx.Service<TextMetrics>().HasBackendMeasure());
    // A real font: a wide letter is wider than a narrow one (the approximation says equal).
    EXPECT_GT(MeasureText("WWWW", "", 20).x, MeasureText("iiii", "", 20).x * 1.5f);
    // Chinese comes from the fallback font: each character about a square.
    Vec2 one = MeasureText("你", "", 20), two = MeasureText("你好", "", 20);
    EXPECT_GT(one.x, 14);
    EXPECT_NEAR(two.x, one.x * 2, 2);
    // Wrapping puts words on more lines and keeps lines inside the width.
    Vec2 wrapped = MeasureText("one two three four", "", 20, 80);
    Vec2 single = MeasureText("one two three four", "", 20);
    EXPECT_GT(wrapped.y, single.y * 2);
    EXPECT_LE(wrapped.x, 80);
}

TEST(BackendServices, ImageSizesComeFromTheDecoder) {
    escape::RunContext ctx(DrawOptions());
    auto backend = OpenDrawingBackend(ctx);
    const auto dir = std::filesystem::path(ESCAPE_ASSETS_DIR) / "Resources/Sprites/Test";
    auto& sizes = ctx.Service<ImageSizes>();
    EXPECT_EQ(sizes.SizeOf(dir / "GreenBar.svg"), (ImageSize{80, 40}));
    EXPECT_EQ(sizes.SizeOf(dir / "Atlas.png"), (ImageSize{64, 32}));
    EXPECT_EQ(sizes.SizeOf(dir / "Atlas.json"), std::nullopt);
}

}  // namespace
}  // namespace escape
