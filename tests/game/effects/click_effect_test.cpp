// ClickEffectManager: bursts from the "ClickEffect" template at touches.
#include "effects_fixture.h"
#include "engine/anim/particle_system.h"
#include "engine/core/camera.h"
#include "game/core/rz_event_manager.h"
#include "game/effects/click_effect_manager.h"

using namespace escape;
using nlohmann::json;

namespace {

// Builds a scene with a camera and a manager, so a test needs only to tap and look at the
// manager's list of bursts.
class ClickEffectTest : public escape::testing::EffectsTest {
protected:
    Rezo::ClickEffectManager* manager = nullptr;
    void SetUp() override {
        auto roots = Load(json::array({{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                                        {"components", {{{"class", "Camera"}}}}},
                                       {{"name", "Effects"}, {"components", {{{"class", "ClickEffectManager"}}}}}}));
        // The roots come back in the order of the array, so index 1 is the "Effects" object.
        manager = roots[1]->GetComponent<Rezo::ClickEffectManager>();
        run.Step();
    }
    // Press and release fall in separate frames, so one tap takes two steps of the run.
    void Tap(Vec2 at) {
        run.GetInput().PointerDown(0, at);
        run.Step();
        run.GetInput().PointerUp(0, at);
        run.Step();
    }
    int Playing() {
        int n = 0;
        // An entry may refer to a particle system that is gone, hence the null test before the
        // call.
        for (auto& p : manager->partList) n += p.Get() && p->IsPlaying();
        return n;
    }
};

TEST_F(ClickEffectTest, ATouchPlaysABurstAtThePointerInTheWorld) {
    const Vec2 at{700, 1200};
    Tap(at);
    ASSERT_EQ(manager->partList.size(), 1u);
    ParticleSystem* p = manager->partList[0].Get();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->Owner()->Parent(), manager->Owner());
    // Only x and y are compared, so the shift of 10 in z has no bearing on the result.
    const Vec3 expected = Camera::Main()->ScreenToWorldPoint(Vec3(at, 0)) + Vec3(0, 0, 10);
    EXPECT_NEAR(p->GetTransform()->Position().x, expected.x, 1e-4);
    EXPECT_NEAR(p->GetTransform()->Position().y, expected.y, 1e-4);
}

TEST_F(ClickEffectTest, FinishedBurstsAreReusedAndOverlappingOnesAddToTheList) {
    Tap({100, 100});
    Tap({200, 200});
    EXPECT_EQ(manager->partList.size(), 2u);  // the first still plays
    Steps(60);                                // both finish
    EXPECT_EQ(Playing(), 0);
    // An idle burst is taken again, so the list stays at 2 with one playing.
    Tap({300, 300});
    EXPECT_EQ(manager->partList.size(), 2u);
    EXPECT_EQ(Playing(), 1);
}

TEST_F(ClickEffectTest, GameTouchBanSwitchesTheEffectsOffAndOn) {
    struct Step {
        bool allowed;
        size_t effectsAfterTap;
    };
    // The list keeps its bursts when effects are switched off, so the last case still expects the
    // 1 from the case before.
    for (Step s : {Step{false, 0}, Step{true, 1}, Step{false, 1}}) {
        // Despite the event's name, true allows the effects.
        RZEventManager::SP().ExecuteEvent("GameTouchBan", {RZArg(s.allowed)});
        Tap({400, 400});
        EXPECT_EQ(manager->isEffect, s.allowed);
        EXPECT_EQ(manager->partList.size(), s.effectsAfterTap) << s.allowed;
    }
}

TEST_F(ClickEffectTest, ADestroyedManagerLeavesTheBus) {
    // Kept only as an identity to ask the bus about; it is not dereferenced after the object is
    // destroyed.
    const void* target = manager;
    EXPECT_TRUE(RZEventManager::SP().HasTarget(target));
    run.Objects().Destroy(manager->Owner());
    run.Step();
    RZEventManager::SP().Update();
    EXPECT_FALSE(RZEventManager::SP().HasTarget(target));
}

}  // namespace
