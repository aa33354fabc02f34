// PointTween: runs along point lists, driven by the frame loop.
#include <cmath>
#include <vector>

#include "effects_fixture.h"
#include "engine/core/object_store.h"
#include "game/effects/point_tween.h"

using namespace escape;
using nlohmann::json;

namespace {

// Runs PointTween one frame at a time and checks the object's position, the tween's flags and what
// happens to its owner at the end. Make only builds the object and fills the point list; a test
// then sets the options it needs, calls Play and advances the loop with Steps. With the default
// time a pass over the whole list takes about 50 frames, so each frame covers about 0.02 of the
// way, and the frame counts in the tests rest on that.
class PointTweenTest : public escape::testing::EffectsTest {
protected:
    PointTween* Make(std::vector<Vec3> points, bool active = true) {
        SceneObject* o = run.CreateObject("Mover");
        o->SetActive(active);
        auto* t = o->AddComponent<PointTween>();
        t->pointList = std::move(points);
        return t;
    }
    // The lists used with this lie on the x axis, so x alone tells how far a run has come.
    static float X(PointTween* t) { return t->GetTransform()->LocalPosition().x; }
};

struct NoRunCase {
    const char* name;
    std::vector<Vec3> points;
};

class PointTweenNoRun : public PointTweenTest, public ::testing::WithParamInterface<NoRunCase> {};

// The object starts inactive at a place that is in none of the lists, so even a single write of a
// point would show. Play still activates it, although a list without any distance to cover gives
// no run.
TEST_P(PointTweenNoRun, ActivatesTheObjectButStartsNoRun) {
    PointTween* t = Make(GetParam().points, false);
    t->GetTransform()->SetLocalPosition({9, 9, 0});
    t->Play();
    EXPECT_TRUE(t->Owner()->ActiveSelf());
    Steps(5);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_EQ(t->GetTransform()->LocalPosition(), (Vec3{9, 9, 0}));
}

INSTANTIATE_TEST_SUITE_P(Lists, PointTweenNoRun,
                         ::testing::Values(NoRunCase{"OnePoint", {{1, 0, 0}}},
                                           NoRunCase{"TwoEqualPoints", {{1, 2, 0}, {1, 2, 0}}},
                                           NoRunCase{"Empty", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointTweenTest, AThreePointRunEndsInFiftyFramesAndDisablesAfterCallingTheEndAction) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    t->isDisappear = true;
    t->disType = DisappearType::Disable;
    int endCalls = 0;
    bool activeAtEnd = false;
    // The flag is read inside the callback to pin the order: the end action runs while the object
    // is still active, and disabling follows.
    t->pointEndAction = [&] {
        ++endCalls;
        activeAtEnd = t->Owner()->ActiveSelf();
    };
    t->Play();
    int frames = 0;
    // isPlaying must be true as soon as Play returns, or this loop would count no frames. The
    // limit of 200 ends it if the run never does.
    while (t->isPlaying && frames < 200) {
        run.Step();
        ++frames;
    }
    EXPECT_GE(frames, 49);
    EXPECT_LE(frames, 51);
    EXPECT_EQ(endCalls, 1);
    EXPECT_TRUE(activeAtEnd);
    EXPECT_FALSE(t->Owner()->ActiveSelf());
    EXPECT_EQ(t->GetTransform()->LocalPosition(), (Vec3{1, 1, 0}));
}

TEST_F(PointTweenTest, ARunDestroysItsObjectWithTheDefaultDisappearType) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->isDisappear = true;
    // disType is left at its default here, which destroys the owner and the tween with it. The Ref
    // can still be asked afterwards, while t must not be used.
    Ref<SceneObject> owner(t->Owner());
    t->Play();
    Steps(60);
    EXPECT_EQ(owner.Get(), nullptr);
}

TEST_F(PointTweenTest, PingPongGoesBackAndForthWithoutJumping) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    t->isLoop = true;
    t->isPingPong = true;
    t->Play();
    std::vector<float> xs;
    for (int i = 0; i < 160; ++i) {
        run.Step();
        xs.push_back(X(t));
    }
    // Turning points: up to C, back to A, up again.
    float last = 0;
    int turns = 0;
    int dir = 1;
    for (float x : xs) {
        // The path is 2 long, so a frame covers about 0.04; the limit allows two such steps but no
        // leap between the ends.
        EXPECT_LE(std::fabs(x - last), 0.081f) << "jump from " << last << " to " << x;
        if (dir > 0 && x < last) {
            ++turns;
            dir = -1;
            // last is the sample before the turn, so the run has to reach the end point itself
            // before it goes back.
            EXPECT_NEAR(last, 2, 1e-4);
        } else if (dir < 0 && x > last) {
            ++turns;
            dir = 1;
            EXPECT_NEAR(last, 0, 1e-4);
        }
        last = x;
    }
    // Turns fall near frames 50, 100 and 150, and the next would come near 200, after the 160
    // sampled.
    EXPECT_EQ(turns, 3);
    EXPECT_TRUE(t->isPlaying);
}

TEST_F(PointTweenTest, APingPongRunThatStopsLoopingOnItsWayBackEndsOnceAtTheFirstPoint) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->isLoop = true;
    t->isPingPong = true;
    int ends = 0;
    t->pointEndAction = [&] { ++ends; };
    t->Play();
    Steps(60);  // past B, on the way back
    EXPECT_LT(X(t), 1);
    // Turning the loop off in mid-pass lets the way back finish, so the run ends at 0. The count
    // of one also shows that the turn at B did not call the end action.
    t->isLoop = false;
    Steps(200);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(X(t), 0);
}

TEST_F(PointTweenTest, LoopWithoutPingPongStartsAgainAtTheFirstPoint) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->isLoop = true;
    t->Play();
    Steps(75);  // a whole pass (50 frames) and half of the next
    EXPECT_TRUE(t->isPlaying);
    // 25 frames into the second pass are 25 * 0.02 = 0.5, with a margin of about five frames
    // either way.
    EXPECT_GT(X(t), 0.4f);
    EXPECT_LT(X(t), 0.6f);
}

TEST_F(PointTweenTest, PauseHoldsAndContinueResumesWithinATenthOfASecond) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->Play();
    Steps(10);
    const float held = X(t);
    t->Pause();
    Steps(30);
    EXPECT_FLOAT_EQ(X(t), held);
    t->Continue();
    // A paused run may take up to 0.1 s, or six frames, to notice Continue, so the seventh is the
    // first that must be past it.
    Steps(7);  // 0.117 s
    EXPECT_GT(X(t), held);
}

TEST_F(PointTweenTest, PlayWithADelayStopsTheOldRunAtPointZeroThenStartsAfterTheDelay) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->Play();
    Steps(10);
    EXPECT_NEAR(X(t), 0.2f, 1e-4);
    // Half a second is 30 frames. The checks fall after 1, 21 and 41 frames, so the last one, at
    // about 0.68 s, is the first beyond the delay.
    t->pointDelayTime = 0.5f;
    t->Play();
    run.Step();
    EXPECT_FLOAT_EQ(X(t), 0);
    Steps(20);  // still inside the delay
    EXPECT_FLOAT_EQ(X(t), 0);
    Steps(20);
    EXPECT_GT(X(t), 0);
    EXPECT_TRUE(t->isPlaying);
}

TEST_F(PointTweenTest, PlayWithoutADelayLeavesTheOldRunGoing) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->Play();
    Steps(10);
    const size_t before = run.Routines().Count();
    t->Play();
    EXPECT_FALSE(t->isStop);
    Steps(2);
    // The second Play adds a routine of its own beside the first, which is still in mid-run, hence
    // one more than before.
    EXPECT_EQ(run.Routines().Count(), before + 1);
}

TEST_F(PointTweenTest, StopReturnsToPointZeroAndOverAnimLeavesTheObjectWhereItIs) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->Play();
    Steps(10);
    t->Stop();
    // The old run gets these frames to react to the stop before Play is called again.
    Steps(2);
    EXPECT_FLOAT_EQ(X(t), 0);
    t->Play();
    Steps(10);
    const float at = X(t);
    t->OverAnim();
    Steps(5);
    EXPECT_FLOAT_EQ(X(t), at);
}

TEST_F(PointTweenTest, ClearResetsItsSettingsButKeepsPingPongAndSpace) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}});
    t->pointEndAction = [] {};
    // Each setting is first moved off the value Clear gives it, otherwise a missing reset would go
    // unnoticed. A tween used again after Clear keeps its ping-pong flag and space, so they must
    // be set anew if the next run differs.
    t->isLoop = t->isPingPong = t->isAutoPlay = t->isDisappear = t->isPause = t->isStop = true;
    t->space = 0;
    t->time = 3;
    t->pointDelayTime = 2;
    t->disType = DisappearType::Disable;
    t->Clear();
    EXPECT_FALSE(t->pointEndAction);
    EXPECT_TRUE(t->pointList.empty());
    EXPECT_FALSE(t->isLoop || t->isAutoPlay || t->isDisappear || t->isPause || t->isStop);
    EXPECT_EQ(t->disType, DisappearType::Destroy);
    EXPECT_EQ(t->time, 1);
    EXPECT_EQ(t->pointDelayTime, 0);
    EXPECT_TRUE(t->isPingPong);
    EXPECT_EQ(t->space, 0);
}

TEST_F(PointTweenTest, ClearingTheListUnderARunEndsIt) {
    PointTween* t = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    t->Play();
    Steps(5);
    // Only 8 of about 50 frames have passed by the check, so the run ends because of the emptied
    // list and not by arriving.
    t->pointList.clear();
    Steps(3);
    EXPECT_FALSE(t->isPlaying);
}

TEST_F(PointTweenTest, AMachinePlaysAWorldSpaceRunFromSceneData) {
    auto roots = Load(json::array(
        {{{"name", "Parent"},
          {"position", {5, 0, 0}},
          {"children",
           {{{"name", "Mover"},
             {"components",
              {{{"class", "PointTween"}, {"space", 0}, {"pointList", {{0, 0, 0}, {1, 0, 0}}}}}}}}}},
         {{"name", "Level"}, {"components", {CallOnStart("Parent/Mover", "PointTween", "Play")}}}}));
    SceneObject* mover = roots[0]->FindChild("Mover");
    Steps(60);
    EXPECT_NEAR(mover->GetTransform()->Position().x, 1, 1e-4);
    // space 0 reads the points as world positions: the end at 1 under a parent at 5 is 1 - 5 = -4
    // locally. Read as local points, the run would end at world x 6.
    EXPECT_NEAR(mover->GetTransform()->LocalPosition().x, -4, 1e-4);
}

// Nothing calls Play here. The points come with the scene data because enabling with an empty list
// would start no run.
TEST_F(PointTweenTest, AutoPlayPlaysOnEnable) {
    auto roots = Load(json::array({{{"name", "Mover"},
                                    {"components",
                                     {{{"class", "PointTween"}, {"isAutoPlay", true}, {"pointList", {{0, 0, 0}, {2, 0, 0}}}}}}}}));
    Steps(3);
    EXPECT_TRUE(roots[0]->GetComponent<PointTween>()->isPlaying);
    EXPECT_GT(roots[0]->GetTransform()->LocalPosition().x, 0);
}

}  // namespace
