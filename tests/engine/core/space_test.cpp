// Transforms in a hierarchy, and camera conversions between world and screen.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/run.h"

namespace {

using escape::Vec3;

// Compares within a tolerance because turning by 90 degrees goes through floating-point sines and
// cosines. The text tells which check failed.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Transforms, WorldPlacementComposesThroughParents) {
    escape::RunContext run;
    auto* parent = run.CreateObject("P")->GetTransform();
    auto* child = run.CreateObject("C")->GetTransform();
    child->SetParent(parent, false);
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale({2, 2, 1});
    // The local point (1, 0) is scaled to (2, 0), turned to (0, 2), then moved by the parent to
    // (10, 2).
    child->SetLocalPosition({1, 0, 0});
    ExpectNear(child->Position(), {10, 2, 0}, "scaled, then turned, then moved");
    EXPECT_FLOAT_EQ(child->Rotation(), 90);
    ExpectNear(child->LossyScale(), {2, 2, 1}, "scale");
    ExpectNear(parent->InverseTransformPoint(child->Position()), {1, 0, 0}, "inverse");

    // Setting a world position works back through the parent: (0, 0) less (10, 0) is (-10, 0),
    // turned back by 90 degrees it is (0, 10), and halved by the scale it is (0, 5).
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0}, "set world position");
    ExpectNear(child->LocalPosition(), {0, 5, 0}, "its local position");
}

TEST(Transforms, ReparentingKeepsTheWorldPlacementOnlyWhenAsked) {
    escape::RunContext run;
    auto* a = run.CreateObject("A")->GetTransform();
    auto* b = run.CreateObject("B")->GetTransform();
    auto* c = run.CreateObject("C")->GetTransform();
    a->SetLocalPosition({5, 5, 0});
    c->SetLocalPosition({1, 1, 0});
    // Keeping the world position (1, 1) under a parent at (5, 5) makes the local position (-4,
    // -4), which the next move carries over to b.
    c->SetParent(a, true);
    ExpectNear(c->Position(), {1, 1, 0}, "kept");
    c->SetParent(b, false);
    ExpectNear(c->Position(), {-4, -4, 0}, "local kept under b at the origin");
    // A cycle is refused.
    b->SetParent(c);
    // C is already under B, so B stays a top-level object and the existing link is left as it was.
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(run.Find("B/C"), c->Owner());
}

TEST(Transforms, SiblingOrderAndPaths) {
    escape::RunContext run;
    auto* root = run.CreateObject("Root");
    for (const char* n : {"A", "B", "C"}) run.CreateObject(n)->SetParent(root);
    // Only C moves; A and B keep their order, so the children read C, A, B.
    root->FindChild("C")->GetTransform()->SetAsFirstSibling();
    std::string order;
    for (auto* t : root->GetTransform()->Children()) order += t->Owner()->Name();
    EXPECT_EQ(order, "CAB");
    EXPECT_EQ(root->FindChild("A")->Path(), "Root/A");
    // A leading slash is accepted and leads to the same object as the path without it.
    EXPECT_EQ(run.Find("/Root/B"), root->FindChild("B"));
    EXPECT_EQ(run.Find("Root/Z"), nullptr);
}

struct ScreenCase {
    const char* name;
    int width, height;
    // Half of the visible height in world units. The visible width follows from the shape of the
    // screen.
    float size;
    Vec3 cameraAt;
    Vec3 world;
    Vec3 screen;
};

class CameraConversions : public ::testing::TestWithParam<ScreenCase> {};

// Converts a world point to the screen and back, so a wrong scale or offset shows in the first
// half and a mismatch between the two directions in the second.
TEST_P(CameraConversions, GoBothWays) {
    const ScreenCase& c = GetParam();
    escape::RunContext run({.screenWidth = c.width, .screenHeight = c.height});
    auto* o = run.CreateObject("Cam");
    o->SetTag("MainCamera");
    o->GetTransform()->SetPosition(c.cameraAt);
    auto* cam = o->AddComponent<escape::Camera>();
    cam->orthographicSize = c.size;
    ASSERT_EQ(escape::Camera::Main(), cam);
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    // Only x and y are compared afterwards, since the depth passed in is a plain 0 and not the one
    // of the original point.
    Vec3 back = cam->ScreenToWorldPoint({s.x, s.y, 0});
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
}

// With size 5 a height of 1920 pixels shows 10 units, or 192 pixels per unit, so the left edge is
// 540 / 192 = 2.8125 units from the centre. In MovedCamera 600 pixels show 6 units, so a point 1
// unit right of the camera is at 400 + 100 = 500. Screen y grows upwards from the bottom edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversions,
    ::testing::Values(ScreenCase{"CentreIsTheCameraPosition", 1080, 1920, 5, {0, 0, -10}, {0, 0, 0}, {540, 960}},
                      ScreenCase{"TopEdgeIsSizeAbove", 1080, 1920, 5, {0, 0, -10}, {0, 5, 0}, {540, 1920}},
                      ScreenCase{"BottomLeftCorner", 1080, 1920, 5, {0, 0, -10}, {-2.8125f, -5, 0}, {0, 0}},
                      ScreenCase{"MovedCamera", 800, 600, 3, {10, 2, -10}, {11, 2, 0}, {500, 300}},
                      ScreenCase{"Landscape", 1920, 1080, 5, {0, 0, -10}, {8, -2.5f, 0}, {960 + 864, 540 - 270}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cameras, MainIsTheEnabledOneTaggedMainCamera) {
    escape::RunContext run;
    EXPECT_EQ(escape::Camera::Main(), nullptr);
    auto* untagged = run.CreateObject("Other")->AddComponent<escape::Camera>();
    EXPECT_EQ(escape::Camera::Main(), nullptr);
    auto* o = run.CreateObject("Main");
    o->SetTag("MainCamera");
    auto* main = o->AddComponent<escape::Camera>();
    EXPECT_EQ(escape::Camera::Main(), main);
    // The untagged camera is still enabled, but it isn't used as a fallback: Main gives null.
    main->SetEnabled(false);
    EXPECT_EQ(escape::Camera::Main(), nullptr);
    (void)untagged;
}

}  // namespace
