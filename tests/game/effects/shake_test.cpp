// ShakeCamera, Shake_Level30 and BlockShake through the frame loop.
#include "effects_fixture.h"
#include "engine/core/camera.h"
#include "engine/fsm/state_machine.h"
#include "game/effects/block_shake.h"
#include "game/effects/shake_camera.h"

using namespace escape;
using nlohmann::json;

namespace {

class ShakeTest : public escape::testing::EffectsTest {
protected:
    // True when the camera covers the full viewport. The comparison is exact, so even the smallest
    // remaining jitter offset counts as not whole.
    bool Whole(const Camera* c) { return c->rect == Rect{0, 0, 1, 1}; }
};

TEST_F(ShakeTest, ShakeCameraJittersWithinItsBoundsAndStopKeepsTheLastOffsetUntilDisabled) {
    auto roots = Load(json::array({{{"name", "Cam"}, {"components", {{{"class", "Camera"}}, {{"class", "ShakeCamera"}}}}}}));
    auto* cam = roots[0]->GetComponent<Camera>();
    auto* shake = roots[0]->GetComponent<ShakeCamera>();
    int moves = 0;
    Rect last = cam->rect;
    // The viewport is compared with that of the frame before, so `moves` counts changes rather
    // than frames spent off centre. The offset may run from -0.005 to 0.01 on both axes, and the
    // width has to stay exactly 1.
    for (int i = 0; i < 60; ++i) {
        run.Step();
        if (!(cam->rect == last)) ++moves;
        last = cam->rect;
        EXPECT_GE(cam->rect.x, -0.005f);
        EXPECT_LE(cam->rect.x, 0.01f);
        EXPECT_GE(cam->rect.y, -0.005f);
        EXPECT_LE(cam->rect.y, 0.01f);
        EXPECT_EQ(cam->rect.width, 1);
    }
    EXPECT_GT(moves, 20);  // about every other frame at 60 frames and 45 jitters a second
    // Stop freezes the jitter but neither disables the component nor resets the viewport. The held
    // offset lasts through ten more frames, and it is the disabling that restores the full rect
    // and clears isshakeCamera.
    shake->Stop();
    const Rect held = cam->rect;
    Steps(10);
    EXPECT_EQ(cam->rect, held);
    EXPECT_TRUE(shake->Enabled());
    shake->SetEnabled(false);
    EXPECT_TRUE(Whole(cam));
    EXPECT_FALSE(shake->isshakeCamera);
}

TEST_F(ShakeTest, AShakeThatRunsOutDisablesItselfAndRestoresTheViewport) {
    auto roots = Load(json::array(
        {{{"name", "Cam"}, {"components", {{{"class", "Camera"}}, {{"class", "ShakeCamera"}, {"setShakeTime", 0.2}}}}}}));
    auto* cam = roots[0]->GetComponent<Camera>();
    auto* shake = roots[0]->GetComponent<ShakeCamera>();
    // 0.2 s is about 12 frames at 60 a second. Six frames (0.1 s) fall inside the shake, and the
    // ten after them reach 16 frames (about 0.27 s), past its end.
    Steps(6);
    EXPECT_TRUE(shake->Enabled());
    EXPECT_FALSE(Whole(cam));
    Steps(10);
    EXPECT_FALSE(shake->Enabled());
    EXPECT_TRUE(Whole(cam));
}

TEST_F(ShakeTest, SpeedFromAMachineSetsTheStrength) {
    auto roots = Load(json::array(
        {{{"name", "Cam"},
          {"components", {{{"class", "Camera"}}, {{"class", "ShakeCamera"}}, CallOnStart("Cam", "ShakeCamera", "Speed", 5)}}}}));
    // One frame is enough for the machine on the same object to start and pass 5 to Speed, which
    // stores it in shakeLevel.
    run.Step();
    EXPECT_EQ(roots[0]->GetComponent<ShakeCamera>()->shakeLevel, 5);
}

TEST_F(ShakeTest, Level30ShakerWaitsForStartShakeThenEndsAfterItsTime) {
    // CallOnStart builds a whole machine whose first state makes the call. Only that state's
    // actions are taken over, into a "Go" state behind an empty "Idle", so that the call waits
    // until the test enters "Go".
    json go = CallOnStart("Cam", "Shake_Level30", "StartShake");
    json machine = {{"class", "StateMachine"},
                    {"states", {{{"name", "Idle"}}, {{"name", "Go"}, {"actions", go["states"][0]["actions"]}}}}};
    auto roots = Load(json::array({{{"name", "Cam"}, {"components", {{{"class", "Camera"}}, {{"class", "Shake_Level30"}}}}},
                                   {{"name", "Level"}, {"components", {machine}}}}));
    auto* cam = roots[0]->GetComponent<Camera>();
    auto* shake = roots[0]->GetComponent<Shake_Level30>();
    EXPECT_EQ(shake->shakeLevel, 2);
    EXPECT_FLOAT_EQ(shake->setShakeTime, 0.3f);
    // Unlike ShakeCamera, which jitters from the start, this shaker is enabled yet leaves the
    // viewport alone until StartShake.
    Steps(10);
    EXPECT_TRUE(Whole(cam));
    EXPECT_TRUE(shake->Enabled());
    // A machine starts it.
    roots[1]->GetComponent<StateMachine>()->SetState("Go");
    // Five frames are about 0.08 s, well inside the 0.3 s. With the 30 that follow the total is
    // about 0.58 s.
    Steps(5);
    EXPECT_TRUE(shake->isshakeCamera);
    EXPECT_FALSE(Whole(cam));
    Steps(30);  // past 0.3 s
    EXPECT_FALSE(shake->Enabled());
    EXPECT_TRUE(Whole(cam));
}

TEST_F(ShakeTest, BlockShakeEndsAtItsRestXAndZAndItsLastShakenHeight) {
    auto roots = Load(json::array(
        {{{"name", "Block"}, {"position", {1, 2, 3}}, {"components", {{{"class", "BlockShake"}, {"shakeAmount", 1}, {"speed", 1}}}}}}));
    auto* block = roots[0]->GetComponent<BlockShake>();
    Transform* tf = roots[0]->GetTransform();
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        run.Step();
        // With shakeAmount 1 and a rest x of 1, x has to stay between 0 and 2, while z may not
        // move at all. Height counts towards `moved` but has no bound here.
        const Vec3 p = tf->LocalPosition();
        moved = moved || p.x != 1 || p.y != 2;
        EXPECT_LE(std::abs(p.x - 1), 1.0f);
        EXPECT_EQ(p.z, 3);
    }
    EXPECT_TRUE(moved);
    // The height is read before EndShake because that call puts back x and z but keeps y where the
    // shake left it. The block therefore does not return to its starting height of 2.
    const float lastY = tf->LocalPosition().y;
    block->EndShake();
    EXPECT_EQ(tf->LocalPosition(), (Vec3{1, lastY, 3}));
    Steps(3);
    EXPECT_EQ(tf->LocalPosition(), (Vec3{1, lastY, 3}));
    // Ending the shake is not final: StartShake on the same component moves the block again within
    // one frame.
    block->StartShake();
    run.Step();
    EXPECT_NE(tf->LocalPosition(), (Vec3{1, lastY, 3}));
}

}  // namespace
