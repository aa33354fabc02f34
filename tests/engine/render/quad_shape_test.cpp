// Quads recognised as rectangles (copied by the backends) and quads split into
// pieces (rasterised): each case names the corners as a frame drawer gives them.
#include "engine/render/quad_shape.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using escape::Color;
using escape::QuadAsRect;
using escape::Vec2;
using escape::Vertex2D;

using Quad = std::array<Vertex2D, 4>;

// A box of output pixels (y down) with the whole texture on it, corners from
// the bottom-left going clockwise on screen: bottom-left, top-left, top-right, bottom-right.
Quad Box(float x, float y, float w, float h) {
    return {Vertex2D{{x, y + h}, {0, 1}}, Vertex2D{{x, y}, {0, 0}}, Vertex2D{{x + w, y}, {1, 0}},
            Vertex2D{{x + w, y + h}, {1, 1}}};
}

// The same corners turned a quarter anticlockwise on screen about their centre.
Quad TurnedQuarterAnticlockwise(Quad q) {
    Vec2 c = (q[0].position + q[2].position) * 0.5f;
    for (auto& v : q) {
        Vec2 d = v.position - c;
        v.position = c + Vec2(d.y, -d.x);
    }
    return q;
}

Quad MirroredX(Quad q) {
    for (auto& v : q) v.uv.x = 1 - v.uv.x;
    return q;
}

Quad MirroredY(Quad q) {
    for (auto& v : q) v.uv.y = 1 - v.uv.y;
    return q;
}

struct RectCase {
    const char* what;
    Quad quad;
    float x, y, w, h, angle;
    bool flipX, flipY;
};

class RectQuads : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectQuads, AreCopiedWithTheirBoxAngleAndFlips) {
    const RectCase& c = GetParam();
    auto r = QuadAsRect(c.quad);
    ASSERT_TRUE(r.has_value()) << c.what;
    EXPECT_NEAR(r->box.x, c.x, 1e-3) << c.what;
    EXPECT_NEAR(r->box.y, c.y, 1e-3) << c.what;
    EXPECT_NEAR(r->box.width, c.w, 1e-3) << c.what;
    EXPECT_NEAR(r->box.height, c.h, 1e-3) << c.what;
    EXPECT_NEAR(r->angle, c.angle, 1e-2) << c.what;
    EXPECT_EQ(r->flipX, c.flipX) << c.what;
    EXPECT_EQ(r->flipY, c.flipY) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectQuads,
    ::testing::Values(RectCase{"upright", Box(10, 20, 300, 100), 10, 20, 300, 100, 0, false, false},
                      RectCase{"mirrored left to right", MirroredX(Box(0, 0, 50, 40)), 0, 0, 50, 40, 0, true, false},
                      RectCase{"mirrored top to bottom", MirroredY(Box(0, 0, 50, 40)), 0, 0, 50, 40, 0, false, true},
                      RectCase{"mirrored both ways", MirroredX(MirroredY(Box(0, 0, 50, 40))), 0, 0, 50, 40, 0, true,
                               true},
                      // A quarter turn anticlockwise on screen is -90 degrees clockwise; the
                      // unrotated box keeps the picture's own width and height.
                      RectCase{"turned a quarter", TurnedQuarterAnticlockwise(Box(0, 0, 60, 20)), 0, 0, 60, 20, -90,
                               false, false},
                      RectCase{"turned half", TurnedQuarterAnticlockwise(TurnedQuarterAnticlockwise(Box(0, 0, 60, 20))),
                               0, 0, 60, 20, 0, true, true},
                      // Corners listed from another start still make the same rectangle.
                      RectCase{"corners from the top-left",
                               Quad{Box(0, 0, 30, 10)[1], Box(0, 0, 30, 10)[2], Box(0, 0, 30, 10)[3],
                                    Box(0, 0, 30, 10)[0]},
                               0, 0, 30, 10, 0, false, false}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(RectQuads, PartOfTheTextureIsKept) {
    Quad q = Box(0, 0, 10, 10);
    q[0].uv = {0.25f, 0.75f}, q[1].uv = {0.25f, 0.5f}, q[2].uv = {0.5f, 0.5f}, q[3].uv = {0.5f, 0.75f};
    auto r = QuadAsRect(q);
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->u0, 0.25f);
    EXPECT_FLOAT_EQ(r->u1, 0.5f);
    EXPECT_FLOAT_EQ(r->v0, 0.5f);
    EXPECT_FLOAT_EQ(r->v1, 0.75f);
}

TEST(RectQuads, OtherShapesNeedTriangles) {
    struct Case {
        const char* what;
        Quad quad;
    };
    Quad skewed = Box(0, 0, 100, 100);
    skewed[1].position.x += 30, skewed[2].position.x += 30;
    Quad squeezed = Box(0, 0, 100, 100);
    squeezed[2].position.y += 20;
    Quad shadedCorner = Box(0, 0, 10, 10);
    shadedCorner[2].color = Color(1, 0, 0, 1);
    Quad diagonalTexture = Box(0, 0, 10, 10);
    diagonalTexture[1].uv = {0.2f, 0};
    diagonalTexture[2].uv = {1.2f, 0};
    Quad flat = Box(5, 5, 0, 10);
    Quad undefined = Box(0, 0, 10, 10);
    undefined[3].position.x = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{"skewed", skewed}, Case{"one corner moved", squeezed},
                          Case{"one corner of another colour", shadedCorner},
                          Case{"texture across the sides", diagonalTexture}, Case{"no width", flat},
                          Case{"a corner not a number", undefined}}) {
        EXPECT_FALSE(QuadAsRect(c.quad).has_value()) << c.what;
    }
}

TEST(QuadSplitting, PiecesCoverTheQuadAndStayWithinTheLimit) {
    Quad q = Box(0, 0, 1000, 300);
    q[1].position.x += 200, q[2].position.x += 200;  // a skewed quad, as a mesh modifier may make
    std::vector<Quad> pieces;
    escape::SplitQuad(q, 256, [&](std::span<const Vertex2D, 4> p) { pieces.push_back({p[0], p[1], p[2], p[3]}); });
    ASSERT_EQ(pieces.size(), 4u * 2u);  // 1000 wide in 4 pieces of 250; the slanted side (361) in 2
    float area = 0;
    for (const Quad& p : pieces) {
        for (int i = 0; i < 4; ++i) {
            Vec2 side = p[(i + 1) % 4].position - p[i].position;
            EXPECT_LE(side.Length(), 256.0f);
        }
        Vec2 a = p[1].position - p[0].position, b = p[3].position - p[0].position;
        area += std::abs(a.x * b.y - a.y * b.x);
    }
    // Texture coordinates follow the positions: the first piece starts at the texture's bottom-left.
    EXPECT_NEAR(area, 1000.0f * 300.0f, 1.0f);
    EXPECT_EQ(pieces.front()[0].uv, Vec2(0, 1));
    EXPECT_EQ(pieces.back()[2].uv, Vec2(1, 0));
}

TEST(QuadSplitting, SmallQuadsStayWhole) {
    int calls = 0;
    escape::SplitQuad(Box(0, 0, 100, 100), 256, [&](std::span<const Vertex2D, 4>) { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
