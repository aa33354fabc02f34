// Level 22's wall beside the lanes and level 6's climber taps.
#include <string>

#include "effects_fixture.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/effects/levels/player_ani_manager_6level.h"

using namespace escape;
using nlohmann::json;

namespace {

// Loads small scenes written as JSON, steps frames and checks what two level components do to the
// objects around them. The wall cases place a mover and a block, then read the state names of two
// arrow machines before and after the block leaves. The climber cases swap the shown sprite, enter
// a state that calls the component and read back a machine variable, or call the component
// directly and read the animator's speed.
json Machine(json states) { return {{"class", "StateMachine"}, {"states", std::move(states)}}; }

// left and right are the states expected while the block overlaps the wall; after it leaves, S 2
// is expected on both sides in every case.
struct WallCase {
    const char* name;
    float moverX;
    float blockX;
    const char* left;
    const char* right;
};

class WallTest : public escape::testing::EffectsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, LocksTheArrowTowardABlockExactlyOneLaneAwayAndFreesBothOnExit) {
    const WallCase& c = GetParam();
    // These states have no actions, so an arrow that is still in Idle was not switched by the
    // wall.
    json arrows = Machine(json::array({{{"name", "Idle"}}, {{"name", "S 2"}}, {{"name", "S 4"}}}));
    json box = {{"class", "BoxCollider2D"}, {"isTrigger", true}, {"size", {4, 4}}};
    auto roots = Load(json::array(
        {{{"name", "Mover"}, {"position", {c.moverX, 0, 0}}},
         {{"name", "Block"}, {"tag", "dlw"}, {"position", {c.blockX, 0, 0}}, {"components", {box}}},
         {{"name", "Wall"},
          {"components",
           {box,
            {{"class", "Qiang_Level22"},
             {"move", {{"object", "Mover"}, {"component", "Transform"}}},
             {"left", {{"object", "Left"}, {"component", "StateMachine"}}},
             {"right", {{"object", "Right"}, {"component", "StateMachine"}}}}}}},
         {{"name", "Left"}, {"components", {arrows}}},
         {{"name", "Right"}, {"components", {arrows}}}}));
    auto* left = roots[3]->GetComponent<StateMachine>();
    auto* right = roots[4]->GetComponent<StateMachine>();
    Steps(2);
    EXPECT_EQ(left->ActiveStateName(), c.left);
    EXPECT_EQ(right->ActiveStateName(), c.right);
    // At x 50 the two 4 by 4 boxes no longer overlap, which is the exit. An arrow still in Idle
    // goes to S 2 as well, so the exit does not depend on which side was locked.
    roots[1]->GetTransform()->SetLocalPosition({50, 0, 0});
    run.Step();
    EXPECT_EQ(left->ActiveStateName(), "S 2");
    EXPECT_EQ(right->ActiveStateName(), "S 2");
}

// The side follows from block minus mover: 0 - 1.29 is one lane to the left and puts the left
// arrow in S 4. A distance of 1.3 already counts as no lane, so any tolerance must stay below
// 0.01.
INSTANTIATE_TEST_SUITE_P(Distances, WallTest,
                         ::testing::Values(WallCase{"BlockOnTheLeft", 1.29f, 0, "S 4", "Idle"},
                                           WallCase{"BlockOnTheRight", 0, 1.29f, "Idle", "S 4"},
                                           WallCase{"NotExactlyALane", 1.3f, 0, "Idle", "Idle"},
                                           WallCase{"SameLane", 0, 0, "Idle", "Idle"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FootCase {
    const char* name;
    const char* sprite;
    int foot;  // -1: not written
};

class FootTest : public escape::testing::EffectsTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(FootTest, ATapWritesTheFootOfTheShownPicture) {
    json onTap = {{"name", "Tap"},
                  {"actions",
                   {{{"class", "CallMethod"}, {"component", "PlayerAniManager_6Level"}, {"method", "Onclick"}}}}};
    auto roots = Load(json::array(
        {{{"name", "Climber"},
          {"components",
           {{{"class", "SpriteRenderer"}, {"sprite", "Sprites/Sample/Bulb"}},
            {{"class", "StateMachine"},
             {"variables", {{{"name", "foot"}, {"type", "int"}, {"value", -1}}}},
             {"states", {{{"name", "Idle"}}, onTap}}},
            {{"class", "PlayerAniManager_6Level"}, {"Die", false}}}}}}));
    run.Step();
    // Only the name is filled in, so the foot has to come from the name. The swap must precede the
    // Tap state, because the tap reads the picture shown at that time.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = GetParam().sprite;
    roots[0]->GetComponent<SpriteRenderer>()->sprite = sprite;
    auto* fsm = roots[0]->GetComponent<StateMachine>();
    fsm->SetState("Tap");
    run.Step();
    // The variable starts at -1 rather than 0 because 0 is a real foot, the one for plt1.
    EXPECT_EQ(*fsm->FindVariable("foot", FsmVarType::Int)->As<int>(), GetParam().foot);
}

// The expected foot is the picture's number halved and rounded down: 1 gives 0, 3 gives 1, 5 gives
// 2. The rule stops there, as plt6 leaves the variable alone instead of writing 3.
INSTANTIATE_TEST_SUITE_P(Pictures, FootTest,
                         ::testing::Values(FootCase{"Plt1", "sc_sw6_plt1", 0}, FootCase{"Plt2", "sc_sw6_plt2", 1},
                                           FootCase{"Plt3", "sc_sw6_plt3", 1}, FootCase{"Plt4", "sc_sw6_plt4", 2},
                                           FootCase{"Plt5", "sc_sw6_plt5", 2}, FootCase{"Other", "sc_sw6_plt6", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// This test does without the fixture, so it registers the types itself before loading a document
// that names its classes as strings.
TEST(ClimberAnimation, StartAndPauseSetTheAnimatorSpeed) {
    escape::RegisterAllTypes();
    RunContext run;
    LoadResult r = LoadSceneDocument(
        json{{"objects",
              {{{"name", "Climber"},
                {"components", {{{"class", "Animator"}}, {{"class", "PlayerAniManager_6Level"}, {"Die", false}}}}}}}},
        "level.json", run.Scenes().Active().handle);
    ASSERT_TRUE(r.ok) << r.error;
    run.Step();
    auto* climber = r.roots[0]->GetComponent<PlayerAniManager_6Level>();
    // Pausing comes first so that the later speed of 1 is a change made by StartAni and not a
    // value left from loading.
    climber->PauseAni();
    EXPECT_EQ(r.roots[0]->GetComponent<Animator>()->Speed(), 0);
    climber->StartAni();
    EXPECT_EQ(r.roots[0]->GetComponent<Animator>()->Speed(), 1);
}

}  // namespace
