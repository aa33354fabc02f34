// Spawning, shuffling and contact behaviours of levels 6 to 23, through the
// frame loop, the trigger contacts and level machines.
#include <set>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite_renderer.h"
#include "game/effects/levels/level22.h"
#include "game/effects/levels/player_ani_manager_6level.h"
#include "game/effects/levels/zi_spawners.h"

using namespace escape;
using nlohmann::json;

namespace {

using escape::testing::CallState;
using escape::testing::Machine;

// Builds an object with nothing but a renderer, enough to serve as a picture source or to be told
// apart by its sprite.
json Pictured(const char* name, const char* sprite) {
    return {{"name", name}, {"components", {{{"class", "SpriteRenderer"}, {"sprite", sprite}}}}};
}
// Seven different pictures, as many as the level 11 and 14 boards carry. Level 8 uses the first
// five and level 22's mover the first four, so their order matters to the expected names below.
const char* kSprites[] = {"Sprites/Sample/Bulb", "Sprites/Sample/Door", "Sprites/Sample/Shade", "Sprites/Sample/Switch",
                          "Sprites/Sample/Panel", "Sprites/Sample/Floor", "Sprites/Sample/Handle"};

// Gives the sprite's short name, such as Bulb for the first entry above. An object without a
// renderer and one without a sprite both give an empty string.
std::string SpriteName(const SceneObject* o) {
    auto* r = o->GetComponent<SpriteRenderer>();
    return r && r->sprite ? r->sprite->name : "";
}

// Adds nothing to the fixture; the spawner, contact and destruction tests share it as their base.
class SpawnTest : public escape::testing::EffectsTest {};

TEST_F(SpawnTest, Level7RainFallsFromCopiesAndTheTemplateStaysStill) {
    // The template is found by its name and sits at (5, 5, 0), far from where drops appear, so a
    // drop or a template out of place is easy to notice.
    auto roots = Load(json::array(
        {{{"name", "sc_sw7_rain"}, {"position", {5, 5, 0}}, {"components", {{{"class", "Rain_7Level"}}}}},
         {{"name", "Cloud"},
          {"components", {{{"class", "yu_7Level"}}, Machine({CallState("Start", "Cloud", "yu_7Level", "StartRain")})}}}}));
    Transform* cloud = roots[1]->GetTransform();
    run.Step();
    EXPECT_EQ(cloud->ChildCount(), 0u);  // the first drop comes after the first wait
    Steps(30);
    // More than 20 drops in about half a second, well over one every two frames.
    ASSERT_GT(cloud->ChildCount(), 20u);
    for (Transform* drop : cloud->Children()) {
        // Copies carry a name different from the template's, and they start inside a band of x -1
        // to 2.2, no higher than 0.66.
        EXPECT_NE(drop->Owner()->Name(), "sc_sw7_rain");
        EXPECT_GE(drop->LocalPosition().x, -1);
        EXPECT_LE(drop->LocalPosition().x, 2.2f);
        EXPECT_LE(drop->LocalPosition().y, 0.66f);
    }
    // The template carries the same falling component as its copies, yet must not fall itself.
    EXPECT_EQ(roots[0]->GetTransform()->Position(), (Vec3{5, 5, 0}));
    // Drops go below y = -0.3: none lives longer than about a second.
    Steps(120);
    for (Transform* drop : cloud->Children()) EXPECT_GT(drop->Position().y, -0.3f);
    // At the pace of the first half second, 150 frames would leave more than 100 drops if none
    // went away. Fewer than 90 means that old ones leave the cloud.
    EXPECT_LT(cloud->ChildCount(), 90u);
}

TEST_F(SpawnTest, Level8ShufflesTheChildrensPicturesEveryTwoTurns) {
    json children = json::array();
    for (int i = 0; i < 5; ++i) children.push_back(Pictured(("z" + std::to_string(i)).c_str(), kSprites[i]));
    // Two objects have the same component and differ in name, to show that the name decides which
    // one shuffles.
    auto roots = Load(json::array({{{"name", "sc_sw8_zi"}, {"components", {{{"class", "Zi_8Level"}}}}, {"children", children}},
                                   {{"name", "other"}, {"components", {{{"class", "Zi_8Level"}}}}, {"children", {Pictured("a", kSprites[0])}}}}));
    auto* zi = roots[0]->GetComponent<Zi_8Level>();
    run.Step();
    Steps(20);  // 0.35 s: the list is filled
    // The list holds one entry for each child once the first wait is over.
    EXPECT_EQ(zi->ziList.size(), 5u);
    bool changed = false;
    for (int turn = 0; turn < 6; ++turn) {
        // 36 steps are 0.6 s, so the pictures are compared once in each of six turns.
        Steps(36);
        std::multiset<std::string> names;
        std::vector<std::string> order;
        for (Transform* c : roots[0]->GetTransform()->Children()) {
            names.insert(SpriteName(c->Owner()));
            order.push_back(SpriteName(c->Owner()));
        }
        // A shuffle only passes the pictures around: the same five must be there each time, none
        // lost and none doubled.
        EXPECT_EQ(names, (std::multiset<std::string>{"Bulb", "Door", "Panel", "Shade", "Switch"}));
        // A shuffle may by chance give the starting order, so one different order in the six turns
        // is enough.
        changed = changed || order != std::vector<std::string>{"Bulb", "Door", "Shade", "Switch", "Panel"};
    }
    EXPECT_TRUE(changed);
    // Only the object named "sc_sw8_zi" shuffles.
    EXPECT_TRUE(roots[1]->GetComponent<Zi_8Level>()->ziList.empty());
}

struct SpawnerCase {
    const char* name;
    const char* cls;
    // True for the class that is also told to stop, through stopSpawn; the other is only started.
    bool stops;
};

class ZiSpawnerTest : public SpawnTest, public ::testing::WithParamInterface<SpawnerCase> {};

// Counts children to follow the spawning: the board starts with eight, seven pictures and the
// inactive item, and everything after index 7 is a copy.
TEST_P(ZiSpawnerTest, SpawnsAtOnceThenEveryFourTenthsWithOneOfSevenPictures) {
    const char* cls = GetParam().cls;
    json children = json::array();
    for (int i = 0; i < 7; ++i) children.push_back(Pictured(("p" + std::to_string(i)).c_str(), kSprites[i]));
    json item = Pictured("sc_sw8_zi1", kSprites[0]);
    // The item to copy is inactive, so a copy has to be switched on to be seen; the loop below
    // checks that.
    item["active"] = false;
    children.push_back(item);
    json states = json::array({{{"name", "Idle"}}, CallState("Go", "Board", cls, "startSpawn")});
    if (GetParam().stops) states.push_back(CallState("Stop", "Board", cls, "stopSpawn"));
    auto roots = Load(json::array({{{"name", "Board"}, {"components", {{{"class", cls}}, Machine(states)}}, {"children", children}}}));
    Transform* board = roots[0]->GetTransform();
    auto* fsm = roots[0]->GetComponent<StateMachine>();
    run.Step();
    fsm->SetState("Go");
    run.Step();
    // Eight children and one copy, made as soon as the spawning starts.
    EXPECT_EQ(board->ChildCount(), 9u);
    Steps(50);  // 0.83 s: two more
    EXPECT_EQ(board->ChildCount(), 11u);
    std::set<std::string> pictures(std::begin(kSprites), std::end(kSprites));
    // Index 8 is the first copy. Each one must be active, have a name of its own and show some
    // picture.
    for (size_t c = 8; c < board->ChildCount(); ++c) {
        SceneObject* copy = board->GetChild(c)->Owner();
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_NE(copy->Name(), "sc_sw8_zi1");
        EXPECT_FALSE(SpriteName(copy).empty());
    }
    if (GetParam().stops) {
        fsm->SetState("Stop");
        // One second would bring at least two more copies if the spawning went on.
        Steps(60);
        EXPECT_EQ(board->ChildCount(), 11u);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ZiSpawnerTest,
                         ::testing::Values(SpawnerCase{"Level11", "Zi_Lvel11", true}, SpawnerCase{"Level14", "Zi_Level14", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bed begins with one child that is not a snore, so all counts here are one higher than the
// number of copies.
TEST_F(SpawnTest, Level14SnoresEveryHalfSecondAndStopClearsTheParent) {
    auto roots = Load(json::array(
        {{{"name", "z"}, {"active", false}},
         {{"name", "Bed"}, {"children", {{{"name", "old"}}}}},
         {{"name", "Sleeper"},
          {"components",
           {{{"class", "ZZZ_Level14"}, {"zzz", {{"object", "z"}}}, {"parent", {{"object", "Bed"}, {"component", "Transform"}}}},
            Machine({{{"name", "Idle"}}, CallState("Start", "Sleeper", "ZZZ_Level14", "StartCon"),
                     CallState("Stop", "Sleeper", "ZZZ_Level14", "StopCon")})}}}}));
    Transform* bed = roots[1]->GetTransform();
    auto* fsm = roots[2]->GetComponent<StateMachine>();
    run.Step();
    fsm->SetState("Start");
    Steps(10);  // 0.17 s
    EXPECT_EQ(bed->ChildCount(), 1u);
    Steps(6);  // past 0.2 s
    EXPECT_EQ(bed->ChildCount(), 2u);
    // 76 steps, or 1.27 s, have now passed since the start. Copies came at about 0.2, 0.7 and 1.2
    // s, which makes three and the old child.
    Steps(60);  // one more every 0.5 s
    EXPECT_EQ(bed->ChildCount(), 4u);
    fsm->SetState("Stop");
    // Read without a step in between: setting the state runs StopCon before SetState returns. The
    // old child goes as well, since the whole parent is emptied.
    EXPECT_EQ(bed->ChildCount(), 0u);  // at once
    Steps(60);
    // The routine has ended too, or two more snores would be here by now.
    EXPECT_EQ(bed->ChildCount(), 0u);
}

// Follows the first crosser from its spawn to its end. The belt starts with twelve children, so
// index 12 is the first copy.
TEST_F(SpawnTest, Level23SpawnsCrossersThatPassInFrontAndGo) {
    json children = json::array();
    json item = {{"name", "thing"},
                 {"active", false},
                 {"components", {{{"class", "SpriteRenderer"}, {"sprite", kSprites[0]}}, {{"class", "yfMove_Level23"}}}}};
    children.push_back(item);
    for (int i = 1; i < 12; ++i) children.push_back(Pictured(("p" + std::to_string(i)).c_str(), kSprites[i % 7]));
    auto roots = Load(json::array({{{"name", "Belt"}, {"components", {{{"class", "Spawn_Level23"}}}}, {"children", children}}}));
    Transform* belt = roots[0]->GetTransform();
    run.Step();
    EXPECT_EQ(belt->ChildCount(), 13u);  // one at once
    SceneObject* first = belt->GetChild(12)->Owner();
    EXPECT_TRUE(first->ActiveSelf());
    Steps(31);
    // A second copy arrives within about half a second of the first.
    EXPECT_EQ(belt->ChildCount(), 14u);
    // Crossing x 1.2 to 1.3 brings it to the front.
    bool front = false;
    for (int i = 0; i < 60 * 2 && !front; ++i) {
        run.Step();
        // The copy takes this sorting order by itself while it crosses; the loop stops at the
        // first frame that shows it.
        front = first->GetComponent<SpriteRenderer>()->sortingOrder == 24;
    }
    EXPECT_TRUE(front);
    EXPECT_GE(first->GetTransform()->LocalPosition().x, 1.2f);
    // At x 8.3 it goes: off the belt, back to its spawner.
    float before = 0;
    // Keeps the x from before the last step, because a crosser that has gone no longer tells where
    // it left the belt.
    for (int i = 0; i < 60 * 10 && first->GetTransform()->Parent() == belt; ++i) {
        before = first->GetTransform()->LocalPosition().x;
        run.Step();
    }
    EXPECT_NE(first->GetTransform()->Parent(), belt);
    EXPECT_FALSE(first->ActiveSelf());
    // The last x seen on the belt may fall short of 8.3 by one step's travel at most, which is
    // 1/30 at 2 units a second.
    EXPECT_GE(before, 8.3f - 1.0f / 30);
}

// Calls RandomNum eight times for seven things. Each call's effect depends on how many children
// are left, so the calls must come in this order; one of them removes nothing.
TEST_F(SpawnTest, Level22PickerFollowsTheCountOfThingsLeft) {
    json thing = Machine(json::array({{{"name", "Idle"}}, {{"name", "S 2"}}}));
    json things = json::array();
    for (int i = 0; i < 7; ++i) things.push_back({{"name", "t" + std::to_string(i)}, {"components", {thing}}});
    json flags = Machine(json::array({{{"name", "Idle"}}, {{"name", "S 2"}}}));
    auto roots = Load(json::array(
        {{{"name", "Picker"},
          {"components",
           {{{"class", "Random_Level22"},
             {"lbFsm", {{"object", "Lb"}, {"component", "StateMachine"}}},
             {"mvFsm", {{"object", "Mv"}, {"component", "StateMachine"}}},
             {"left", {{"object", "Left"}, {"component", "StateMachine"}}},
             {"right", {{"object", "Right"}, {"component", "StateMachine"}}}}}},
          {"children", things}},
         {{"name", "Lb"}, {"components", {flags}}},
         {{"name", "Mv"}, {"components", {flags}}},
         {{"name", "Left"}, {"components", {flags}}},
         {{"name", "Right"}, {"components", {flags}}},
         {{"name", "Level"}, {"components", {Machine({{{"name", "Idle"}}, CallState("Next", "Picker", "Random_Level22", "RandomNum")})}}}}));
    auto* picker = roots[0]->GetComponent<Random_Level22>();
    Transform* tf = roots[0]->GetTransform();
    auto* level = roots[5]->GetComponent<StateMachine>();
    auto* lb = roots[1]->GetComponent<StateMachine>();
    auto* mv = roots[2]->GetComponent<StateMachine>();
    run.Step();
    // Goes back to Idle after each call, so that the next one enters Next afresh and runs its
    // action again.
    auto next = [&] {
        level->SetState("Next");
        run.Step();
        level->SetState("Idle");
    };
    struct Expect {
        size_t childrenAfter;
        // Whether one of the things left is chosen and sent to S 2.
        bool picked;
    };
    // 7 and 6: destroy and pick; 5: destroy and hand over to lbFsm.
    for (Expect e : {Expect{6, true}, Expect{5, true}, Expect{4, false}}) {
        next();
        EXPECT_EQ(tf->ChildCount(), e.childrenAfter);
        if (e.picked) {
            // desNum is an index into the children as they are after the removal, so it is only
            // looked up once the step is done.
            SceneObject* chosen = tf->GetChild(static_cast<size_t>(picker->desNum))->Owner();
            EXPECT_EQ(chosen->GetComponent<StateMachine>()->ActiveStateName(), "S 2");
        }
    }
    EXPECT_EQ(lb->ActiveStateName(), "S 2");
    EXPECT_EQ(roots[3]->GetComponent<StateMachine>()->ActiveStateName(), "S 2");
    // 4 with time 0: only picks and sets time.
    next();
    EXPECT_EQ(tf->ChildCount(), 4u);
    EXPECT_EQ(picker->time, 1);
    for (size_t left : {3u, 2u, 1u}) {
        next();
        EXPECT_EQ(tf->ChildCount(), left);
    }
    // mvFsm has to wait for the last thing, so it is checked just before and just after that call.
    EXPECT_NE(mv->ActiveStateName(), "S 2");
    next();  // the last one: hand over to mvFsm
    EXPECT_EQ(tf->ChildCount(), 0u);
    EXPECT_EQ(mv->ActiveStateName(), "S 2");
}

// Level 22's contacts: a wall, the side collider and things falling on the mover.
class ContactTest : public SpawnTest {
protected:
    // In order: Lanes with the mover, the side collider and the thing under it, then Left, Right
    // and Crash.
    std::vector<SceneObject*> roots;
    // The falling thing's collider is `thingHeight` tall, so that a thing well above the mover can touch it.
    void Build(Vec3 falling, const char* tag, float thingHeight = 1) {
        json arrows = json::array({{{"name", "Idle"}}, {{"name", "S 2"}}, {{"name", "S 4"}}});
        // With these boxes the mover reaches from y -3.265 to -2.265 and the side collider from
        // -1.5 to -0.5. A thing of height 1 at y -1.9 covers -2.4 to -1.4 and so touches both.
        json box = {{"class", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, 1}}};
        roots = Load(json::array(
            {{{"name", "Lanes"},
              {"children",
               {{{"name", "Mover"},
                 {"position", {0, -2.765, 0}},
                 {"components",
                  {{{"class", "SpriteRenderer"}},
                   box,
                   Machine(json::array({{{"name", "Idle"}}, {{"name", "S 3"}}, {{"name", "S 5"}}})),
                   {{"class", "Move_Level22"},
                    {"Spr", {kSprites[0], kSprites[1], kSprites[2], kSprites[3]}},
                    {"left", {{"object", "Left"}, {"component", "StateMachine"}}},
                    {"right", {{"object", "Right"}, {"component", "StateMachine"}}},
                    {"zs", {{"object", "Crash"}}}}}}},
                {{"name", "Side"},
                 {"position", {0, -1.0, 0}},
                 {"components", {box, {{"class", "Collider1_Level22"}, {"ins", {{"object", "Lanes/Mover"}, {"component", "Move_Level22"}}}}}}},
                {{"name", "Thing"}, {"tag", tag}, {"position", {falling.x, falling.y, 0}},
                 {"components", {{{"class", "BoxCollider2D"}, {"isTrigger", true}, {"size", {1, thingHeight}}}}}}}}},
             {{"name", "Left"}, {"components", {Machine(arrows)}}},
             {{"name", "Right"}, {"components", {Machine(arrows)}}},
             {{"name", "Crash"}, {"active", false}, {"components", {Machine(json::array({{{"name", "Idle"}}, {{"name", "S2"}}}))}}}}));
    }
    // Paths start at Lanes, so this finds the mover, the side collider and the thing, but neither
    // the arrows nor Crash.
    SceneObject* Find(const char* path) { return roots[0]->FindChild(path); }
    // Takes an index into roots: 1 is the left arrow, 2 the right one.
    std::string Arrow(int i) { return roots[static_cast<size_t>(i)]->GetComponent<StateMachine>()->ActiveStateName(); }
};

TEST_F(ContactTest, AThingInTheMoversLaneLowEnoughIsCaughtAndTheArrowsLock) {
    Build({0, -1.9f, 0}, "lb");
    // A Ref gives null once its object is destroyed, where a plain pointer would be left dangling.
    Ref<SceneObject> thing(Find("Thing"));
    Steps(2);
    EXPECT_EQ(thing.Get(), nullptr);
    EXPECT_EQ(Find("Mover")->GetComponent<StateMachine>()->ActiveStateName(), "S 3");
    EXPECT_EQ(Arrow(1), "S 4");
    EXPECT_EQ(Arrow(2), "S 4");
    // With the thing gone, the mover has the picture index it shows when nothing is near, not the
    // warning's 3.
    EXPECT_EQ(Find("Mover")->GetComponent<Move_Level22>()->sprit, 2);
}

struct CatchCase {
    const char* name;
    const char* tag;
    float x, y;
    // Caught means that the thing is destroyed; a thing that is not caught must still exist after
    // both steps.
    bool caught;
    const char* moverState;
    // The state expected of both arrows; a thing low enough locks them even if it is in another
    // lane.
    const char* arrows;
    // The one-digit lines expected in the log, in order. They show which checks the thing went
    // through; an empty list asks for nothing.
    std::vector<std::string> logged;
};

class CatchTest : public ContactTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(CatchTest, JudgesTheFallingThingByLaneAndHeight) {
    const CatchCase& c = GetParam();
    // A height of 3 makes each thing touch the mover. At y -1.5 it reaches down to -3, while a
    // height of 1 would end at -2, above the mover's top of -2.265. So it is the thing's position
    // that decides the result, not a missing contact.
    Build({c.x, c.y, 0}, c.tag, 3);
    LogCapture log;
    Ref<SceneObject> thing(Find("Thing"));
    run.Step();
    run.Step();
    EXPECT_EQ(thing.Get() == nullptr, c.caught);
    EXPECT_EQ(Find("Mover")->GetComponent<StateMachine>()->ActiveStateName(), c.moverState);
    EXPECT_EQ(Arrow(1), c.arrows);
    EXPECT_EQ(Arrow(2), c.arrows);
    std::vector<std::string> numbers;
    // Keeps only lines that are a single digit from 1 to 6, so other log output does not disturb
    // the comparison.
    for (const LogLine& l : log.Lines())
        if (l.text.size() == 1 && l.text[0] >= '1' && l.text[0] <= '6') numbers.push_back(l.text);
    // Once per frame of contact: the first frame's checks are enough.
    ASSERT_GE(numbers.size(), c.logged.size());
    EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + static_cast<long>(c.logged.size())), c.logged);
}

// Both tags need the same x as the mover and a low y to be caught. At x 0.5 the boxes still
// overlap but the lane is wrong, so only the arrows lock. A mn at -1.65 gets through the first
// checks, logs 1 and 2 and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Things, CatchTest,
    ::testing::Values(CatchCase{"LbLowInLane", "lb", 0, -1.9f, true, "S 3", "S 4", {}},
                      CatchCase{"LbLowOtherLane", "lb", 0.5f, -1.9f, false, "Idle", "S 4", {}},
                      CatchCase{"LbHigh", "lb", 0, -1.5f, false, "Idle", "Idle", {}},
                      CatchCase{"MnLowInLane", "mn", 0, -1.9f, true, "S 5", "S 4", {"1", "2", "3", "4"}},
                      CatchCase{"MnBetweenTheLimits", "mn", 0, -1.65f, false, "Idle", "Idle", {"1", "2"}},
                      CatchCase{"MnLowOtherLane", "mn", 0.5f, -1.9f, false, "Idle", "S 4", {"1", "5", "6"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, TheSideColliderShowsTheWarningPictureWhileAThingIsNear) {
    // The thing covers y -1.5 to -0.5, which ends well above the mover's top at -2.265, so only
    // the side collider can report it.
    Build({0.3f, -1.0f, 0}, "mn");  // touches the side collider, not low enough for the mover
    run.Step();
    auto* mover = Find("Mover")->GetComponent<Move_Level22>();
    EXPECT_EQ(mover->sprit, 3);
    // Picture 3 of Spr, so the renderer has changed along with the index.
    EXPECT_EQ(SpriteName(mover->Owner()), "Switch");
    // Moving the thing far off ends the contact, and one step later the normal index is back.
    Find("Thing")->GetTransform()->SetLocalPosition({5, 5, 0});
    run.Step();
    EXPECT_EQ(mover->sprit, 2);
}

TEST_F(ContactTest, ABlockInTheLaneCrashesTheMover) {
    // The block stands at the mover's own height and half a unit to the side, so the two boxes
    // overlap by half their width.
    Build({0.5f, -2.765f, 0}, "dlw");
    Ref<SceneObject> mover(Find("Mover"));
    Steps(2);
    EXPECT_EQ(mover.Get(), nullptr);
    // Crash is a root of its own and not a child of Lanes. It starts inactive, and the crash must
    // switch it on, set its state and place it at the mover's height.
    SceneObject* crash = roots[3];
    EXPECT_TRUE(crash->ActiveSelf());
    EXPECT_EQ(crash->GetComponent<StateMachine>()->ActiveStateName(), "S2");
    EXPECT_FLOAT_EQ(crash->GetTransform()->LocalPosition().y, -2.765f);
}

TEST_F(SpawnTest, Level6CameraFollowsTheClimberAndTheRopeFalls) {
    json pieces = Machine(json::array({{{"name", "Idle"}}, {{"name", "S 2"}}}));
    // The climber sits two levels below Stage, beside the rope and the pieces it works with, and
    // those are given by name.
    auto roots = Load(json::array(
        {{{"name", "Main Camera"}, {"components", {{{"class", "Camera"}}}}},
         {{"name", "Stage"},
          {"children",
           {{{"name", "Rig"},
             {"children",
              {{{"name", "Climber"},
                {"position", {0, 5, 0}},
                {"components",
                 {{{"class", "SpriteRenderer"}, {"sprite", kSprites[0]}},
                  {{"class", "Animator"}},
                  Machine(json::array({{{"name", "Idle"}}})),
                  {{"class", "PlayerAniManager_6Level"}}}}}}}},
            {{"name", "sc_sw6_dl"}, {"position", {0, 0, 0}}},
            {{"name", "sc_sw6_shuai"}, {"components", {pieces}}},
            {{"name", "sc_sw6_ldyw"}, {"components", {pieces}}},
            {{"name", "sc_sw6_jy"}, {"position", {2, 0, 0}}}}}}}));
    SceneObject* stage = roots[1];
    auto* climber = stage->FindChild("Rig/Climber")->GetComponent<PlayerAniManager_6Level>();
    Transform* cam = roots[0]->GetTransform();
    run.Step();
    // The climber's height is scaled into the camera's range: (5 + 2.1) / 14.2 is 0.5, and times
    // 11 gives 5.5.
    const float c = (5 + 2.1f) / 14.2f * 11;
    EXPECT_NEAR(cam->LocalPosition().y, c, 1e-4);
    EXPECT_EQ(cam->LocalPosition().z, -10);
    // This object follows the camera at 4.45 below it, here 5.5 - 4.45 = 1.05, and keeps its own x
    // of 2.
    EXPECT_NEAR(stage->FindChild("sc_sw6_jy")->GetTransform()->LocalPosition().y, c - 4.45f, 1e-4);
    EXPECT_EQ(stage->FindChild("sc_sw6_jy")->GetTransform()->LocalPosition().x, 2);
    climber->Move();
    Steps(30);  // 0.5 s at 5 a second: 2.5 down, the camera 2.5 toward (0, 0, -10)
    EXPECT_NEAR(stage->FindChild("sc_sw6_dl")->GetTransform()->LocalPosition().y, -2.5f, 0.1f);
    // The camera comes down with the rope, from 5.5 to about 3.
    EXPECT_NEAR(cam->Position().y, c - 2.5f, 0.1f);
    // A full second has passed by now and the fall is over: the rope is hidden and the pieces take
    // its place.
    Steps(30);
    SceneObject* rope = stage->FindChild("sc_sw6_dl");
    EXPECT_FALSE(rope->ActiveSelf());
    for (const char* piece : {"sc_sw6_shuai", "sc_sw6_ldyw"}) {
        SceneObject* p = stage->FindChild(piece);
        EXPECT_EQ(p->GetComponent<StateMachine>()->ActiveStateName(), "S 2");
        // The rope is inactive but not destroyed, so its final position can still be read and must
        // match that of each piece exactly.
        EXPECT_EQ(p->GetTransform()->LocalPosition(), rope->GetTransform()->LocalPosition());
    }
    // Both flags are down again at the end of the fall.
    EXPECT_FALSE(climber->Die);
    EXPECT_FALSE(climber->isDown);
}

// Each spawner is destroyed in the middle of its routine: the routine ends
// with it, nothing more is spawned, and nothing calls into what is gone.
struct DestroyedSpawner {
    const char* what;
    json objects;      // the scene
    const char* spawner;  // the object that carries the spawning component
};

// Runs one scene for each spawner. All of them start without help from the test, from the start
// state of a machine or from the component itself.
class SpawnersDestroyed : public SpawnTest, public ::testing::WithParamInterface<DestroyedSpawner> {};

TEST_P(SpawnersDestroyed, StopSpawningWhenTheirComponentGoes) {
    const DestroyedSpawner& c = GetParam();
    Load(c.objects);
    const size_t loaded = run.Objects().ObjectCount();
    // 40 steps are two thirds of a second, enough for the slowest first spawn here, the snore at
    // 0.2 s, to have happened.
    Steps(40);
    const size_t spawned = run.Objects().ObjectCount();
    // Without this check, a scene that never spawned would pass the last one.
    ASSERT_GT(spawned, loaded) << c.what << ": nothing was spawned before the spawner went";
    SceneObject* spawner = run.Find(c.spawner);
    ASSERT_NE(spawner, nullptr) << c.what;
    run.Objects().Destroy(spawner);
    Steps(90);
    // The count may fall, because the destroyed spawner leaves the store, so only a rise is a
    // failure. The 90 steps cover several waits of each routine.
    EXPECT_LE(run.Objects().ObjectCount(), spawned) << c.what << ": spawned on after its spawner went";
}

// Makes the board of the level 11 and 14 spawners for either class. Go is the machine's only state
// and so its start state, which sets the spawning off on the first step.
json ZiBoard(const char* cls) {
    json children = json::array();
    for (int i = 0; i < 7; ++i) children.push_back(Pictured(("p" + std::to_string(i)).c_str(), kSprites[i]));
    json item = Pictured("sc_sw8_zi1", kSprites[0]);
    item["active"] = false;
    children.push_back(item);
    return json::array({{{"name", "Board"},
                         {"components", {{{"class", cls}}, Machine({CallState("Go", "Board", cls, "startSpawn")})}},
                         {"children", children}}});
}

// The cloud starts its own rain; the template is a separate root and outlives the cloud.
json RainCloud() {
    return json::array(
        {{{"name", "sc_sw7_rain"}, {"components", {{{"class", "Rain_7Level"}}}}},
         {{"name", "Cloud"},
          {"components", {{{"class", "yu_7Level"}}, Machine({CallState("Start", "Cloud", "yu_7Level", "StartRain")})}}}});
}

// The copies go to Bed and not to the spawner, so they do not hang below the object that the test
// destroys.
json Sleeper() {
    return json::array(
        {{{"name", "z"}, {"active", false}},
         {{"name", "Bed"}},
         {{"name", "Sleeper"},
          {"components",
           {{{"class", "ZZZ_Level14"}, {"zzz", {{"object", "z"}}}, {"parent", {{"object", "Bed"}, {"component", "Transform"}}}},
            Machine({CallState("Start", "Sleeper", "ZZZ_Level14", "StartCon")})}}}});
}

// This spawner needs no machine, as it starts by itself. The pictures repeat after seven: p7 shows
// the first of kSprites again.
json Belt() {
    json children = json::array();
    children.push_back({{"name", "thing"},
                        {"active", false},
                        {"components", {{{"class", "SpriteRenderer"}, {"sprite", kSprites[0]}}, {{"class", "yfMove_Level23"}}}}});
    for (int i = 1; i < 12; ++i) children.push_back(Pictured(("p" + std::to_string(i)).c_str(), kSprites[i % 7]));
    return json::array({{{"name", "Belt"}, {"components", {{{"class", "Spawn_Level23"}}}}, {"children", children}}});
}

INSTANTIATE_TEST_SUITE_P(Spawners, SpawnersDestroyed,
                         ::testing::Values(DestroyedSpawner{"level 7 rain", RainCloud(), "Cloud"},
                                           DestroyedSpawner{"level 11 pictures", ZiBoard("Zi_Lvel11"), "Board"},
                                           DestroyedSpawner{"level 14 pictures", ZiBoard("Zi_Level14"), "Board"},
                                           DestroyedSpawner{"level 14 snores", Sleeper(), "Sleeper"},
                                           DestroyedSpawner{"level 23 crossers", Belt(), "Belt"}));

}  // namespace
