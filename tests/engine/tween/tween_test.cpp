/*
 * Checks the easing curves as plain functions, then whole tweens as they run on scene objects.
 * Each tween test builds its own RunContext with a fixed 0.25 s frame, starts tweens through
 * functions such as ScaleTo, and moves time on by calling Step. Expected values are therefore
 * simple fractions of the move: one frame of a 1 s linear tween covers a quarter of it. What
 * becomes of a tween is watched through its target, its callback, its handle and the count of
 * active tweens.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"

using namespace escape;

// One point on a curve; t may lie outside 0..1 to check the clamping.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseValues, AtFixedPoints) {
    // The tolerance covers the rounding of the expected values: OutQuart at 0.25 is 1 - 0.75^4 =
    // 0.68359375, listed as 0.68359.
    EXPECT_NEAR(EaseValue(GetParam().ease, GetParam().t), GetParam().expected, 1e-4f);
}

// OutBack: (t-1)^2 * (2.70158 (t-1) + 1.70158) + 1; OutQuart: 1 - (1-t)^4.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseValues,
    ::testing::Values(EasePoint{Ease::Linear, 0, 0}, EasePoint{Ease::Linear, 0.25f, 0.25f},
                      EasePoint{Ease::Linear, 1, 1}, EasePoint{Ease::OutBack, 0, 0},
                      EasePoint{Ease::OutBack, 0.25f, 0.81741f}, EasePoint{Ease::OutBack, 0.5f, 1.0877f},
                      EasePoint{Ease::OutBack, 0.75f, 1.06414f}, EasePoint{Ease::OutBack, 1, 1},
                      EasePoint{Ease::OutQuart, 0, 0}, EasePoint{Ease::OutQuart, 0.25f, 0.68359f},
                      EasePoint{Ease::OutQuart, 0.5f, 0.9375f}, EasePoint{Ease::OutQuart, 0.75f, 0.99609f},
                      EasePoint{Ease::OutQuart, 1, 1}, EasePoint{Ease::OutQuad, 0.5f, 0.75f},
                      EasePoint{Ease::InOutQuad, 0.25f, 0.125f}, EasePoint{Ease::InOutQuad, 0.75f, 0.875f},
                      // Outside 0..1 the progress is clamped.
                      EasePoint{Ease::OutBack, 1.5f, 1}, EasePoint{Ease::OutQuart, -0.5f, 0}));

namespace {
// A run stepping exactly 0.25 s a frame, so tween progress lands on round points.
RunOptions QuarterSecondFrames() {
    RunOptions o;
    // 0.25 is exact in binary, so four steps add up to 1 s with no rounding and a 1 s tween ends
    // on the fourth frame.
    o.fixedStep = 0.25;
    return o;
}
}  // namespace

struct TimelineCase {
    const char* name;
    Ease ease;
    // In seconds. A delay of 0.5 takes two frames, which show as the two leading zeros in
    // expectedX.
    float delay;
    std::vector<float> expectedX;  // scale x after each frame (1 s tween from 0 to 2)
};

class TweenTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TweenTimeline, ValuesFrameByFrame) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* box = context.CreateObject("Box");
    // x starts at 0 and ends at 2, so after each frame it is twice the eased progress.
    box->GetTransform()->SetLocalScale({0, 0, 1});
    bool done = false;
    ScaleTo(box->GetTransform(), {2, 2, 1}, 1.0f)
        .SetEase(GetParam().ease)
        .SetDelay(GetParam().delay)
        .OnComplete([&] { done = true; });
    for (size_t i = 0; i < GetParam().expectedX.size(); ++i) {
        context.Step();
        EXPECT_NEAR(box->GetTransform()->LocalScale().x, GetParam().expectedX[i], 1e-3f) << "frame " << i;
        // The length of expectedX is part of the check: the callback must fire on the last listed
        // frame, not one earlier or later.
        EXPECT_EQ(done, i + 1 == GetParam().expectedX.size()) << "frame " << i;
    }
    EXPECT_EQ(ActiveTweenCount(), 0);
}

// Progress after the four frames is 0.25, 0.5, 0.75 and 1. OutQuart's first value is 2 x 0.68359 =
// 1.36719; OutBack's second is 2 x 1.0877 = 2.1754, past the target before it settles on 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenTimeline,
    ::testing::Values(TimelineCase{"Linear", Ease::Linear, 0, {0.5f, 1, 1.5f, 2}},
                      TimelineCase{"OutQuart", Ease::OutQuart, 0, {1.36719f, 1.875f, 1.99219f, 2}},
                      TimelineCase{"OutBack", Ease::OutBack, 0, {1.63482f, 2.17540f, 2.12827f, 2}},
                      TimelineCase{"LinearAfterHalfSecond", Ease::Linear, 0.5f, {0, 0, 0.5f, 1, 1.5f, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The start value is read when the delay runs out, not when the tween is made. From x = 2 a
// quarter of the way to 10 is 2 + 8 x 0.25 = 4; a start taken at creation would give 2.5. Only x
// is tweened, so y and z keep what the card was given meanwhile.
TEST(Tween, StartsFromTheValueWhenItsDelayEnds) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* card = context.CreateObject("Card");
    MoveLocalXTo(card->GetTransform(), 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    card->GetTransform()->SetLocalPosition({2, 5, 1});  // moved while the tween waits
    context.Step();  // delay over: starts from x = 2
    context.Step();
    EXPECT_EQ(card->GetTransform()->LocalPosition(), Vec3(4, 5, 1));
}

TEST(Tween, MadeDuringAFrameStartsCountingOnTheNextOne) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* box = context.CreateObject("Box");
    struct Starter : Component {
        bool started = false;
        void OnUpdate() override {
            // One tween is enough; without the flag every frame would start another from wherever
            // the box had got to.
            if (started) return;
            started = true;
            MoveLocalTo(GetTransform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
        }
    };
    box->AddComponent<Starter>();
    context.Step();
    // The frame that made the tween does not advance it. The next one does, by 4 x 0.25 = 1.
    EXPECT_EQ(box->GetTransform()->LocalPosition().x, 0);
    context.Step();
    EXPECT_FLOAT_EQ(box->GetTransform()->LocalPosition().x, 1);
}

TEST(Tween, DiesSilentlyWithItsTarget) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* box = context.CreateObject("Box");
    bool done = false;
    TweenHandle h = ScaleTo(box->GetTransform(), {3, 3, 3}, 1.0f).OnComplete([&] { done = true; });
    context.Step();
    context.Objects().Destroy(box);
    // The tween had 0.75 s left; six frames are 1.5 s, so a tween that outlived its target would
    // have completed by now.
    for (int i = 0; i < 6; ++i) context.Step();
    EXPECT_FALSE(done);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(ActiveTweenCount(), 0);
}

// Both tweens are at 2 after one frame. A plain Kill leaves the target there and skips the
// callback, while Kill(true) puts it at 8 and runs the callback. The step after the kills shows
// that neither moves again.
TEST(Tween, KillStopsItAndKillWithCompleteJumpsToTheEnd) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* a = context.CreateObject("A");
    SceneObject* b = context.CreateObject("B");
    int calls = 0;
    TweenHandle ha = MoveLocalTo(a->GetTransform(), {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    TweenHandle hb = MoveLocalTo(b->GetTransform(), {8, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    context.Step();
    ha.Kill();
    hb.Kill(true);
    context.Step();
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalPosition().x, 2);
    EXPECT_FLOAT_EQ(b->GetTransform()->LocalPosition().x, 8);
    // The counter is shared by both callbacks, so 1 means that only the completing kill called its
    // own.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ha.IsActive());
    EXPECT_FALSE(hb.IsActive());
}

TEST(Tween, KillTweensOfATargetLeavesOthers) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* a = context.CreateObject("A");
    SceneObject* b = context.CreateObject("B");
    ScaleTo(a->GetTransform(), {2, 2, 2}, 1.0f);
    MoveLocalXTo(a->GetTransform(), 3, 1.0f);
    ScaleTo(b->GetTransform(), {2, 2, 2}, 1.0f);
    // The return value is the number of tweens killed, here a scale and a move on the same
    // transform.
    EXPECT_EQ(KillTweensOf(a->GetTransform()), 2);
    EXPECT_EQ(ActiveTweenCount(), 1);
}

// Layout works the local position out from anchoredPosition, so a tween that wrote only the local
// position would be undone by the next ApplyLayout.
TEST(Tween, OnRectTransformMovesTheAnchoredPositionToo) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* parent = context.CreateObject("Panel", true);
    SceneObject* card = context.CreateObject("Card", true);
    card->SetParent(parent, false);
    auto* rect = card->GetRectTransform();
    rect->anchoredPosition = {100, 20};
    rect->ApplyLayout();
    // The local x that an anchored x of 0 stands for. Adding -165 to it gives a target whose
    // anchored x should be -165.
    const float anchorX = rect->LocalPosition().x - 100;
    MoveLocalXTo(rect, anchorX - 165, 0.5f).SetEase(Ease::OutQuart);
    context.Step();
    context.Step();
    rect->ApplyLayout();  // a later layout keeps the tweened place
    EXPECT_NEAR(rect->anchoredPosition.x, -165, 1e-3f);
    EXPECT_NEAR(rect->LocalPosition().x, anchorX - 165, 1e-3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 20);
}

TEST(Tween, CallbackMayStartTheNextTween) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* box = context.CreateObject("Box");
    Transform* t = box->GetTransform();
    // The pointer is captured by value because the callback runs later, inside Step. The first
    // tween takes two frames, and the one started by its callback counts from the frame after, so
    // the scale reads 2, then 1.5, then 1.
    ScaleTo(t, {2, 2, 2}, 0.5f).SetEase(Ease::Linear).OnComplete([t] { ScaleTo(t, {1, 1, 1}, 0.5f).SetEase(Ease::Linear); });
    context.Step();
    context.Step();
    EXPECT_FLOAT_EQ(t->LocalScale().x, 2);
    context.Step();
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.5f);
    context.Step();
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1);
}

TEST(Tween, FollowsGameTimeUnlessToldOtherwise) {
    escape::RunContext context(QuarterSecondFrames());
    SceneObject* a = context.CreateObject("A");
    SceneObject* b = context.CreateObject("B");
    // With game time stopped, a's tween gets no progress, while b's ignores the scale and covers 4
    // x 0.25 = 1 in the frame.
    context.GetTime().timeScale = 0;
    MoveLocalXTo(a->GetTransform(), 4, 1.0f).SetEase(Ease::Linear);
    MoveLocalXTo(b->GetTransform(), 4, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    context.Step();
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(b->GetTransform()->LocalPosition().x, 1);
}
