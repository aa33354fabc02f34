// The per-level behaviours, driven by the frame loop and by level machines
// calling their operations.
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "game/effects/levels/level22.h"
#include "game/effects/levels/level23_29_30.h"
#include "game/effects/levels/tree_movers.h"
#include "game/effects/levels/zi_spawners.h"

using namespace escape;
using nlohmann::json;

namespace {

using escape::testing::CallState;
using escape::testing::Machine;

// Adds nothing to the fixture; it gives the level tests a suite of their own and a base for the
// ones below.
class LevelTest : public escape::testing::EffectsTest {};

// --- Trees of levels 4 and 30 ---

struct TreeCase {
    const char* name;
    const char* cls;
    float startX;
    // False for a tree that starts left of its end point, which must stay where it was put.
    bool moves;
    // The exact local position after a restart. Every tree starts at y 1: level 4's goes back to y
    // 0, level 30's keeps its 1.
    Vec3 restart;
};

class TreeTest : public LevelTest, public ::testing::WithParamInterface<TreeCase> {};

// Checks the sliding speed first, then waits for the jump back to the restart position. A tree
// that should not move is done after the first check.
TEST_P(TreeTest, SlidesLeftAndRestartsPastTheEnd) {
    const TreeCase& c = GetParam();
    auto roots = Load(json::array({{{"name", "Tree"}, {"position", {c.startX, 1, 0}}, {"components", {{{"class", c.cls}}}}}}));
    Transform* tf = roots[0]->GetTransform();
    Steps(30);  // 0.5 s: 2 units
    if (!c.moves) {
        EXPECT_FLOAT_EQ(tf->Position().x, c.startX);
        return;
    }
    EXPECT_NEAR(tf->Position().x, c.startX - 2, 0.01f);
    bool restarted = false;
    // Exact equality works because the position is read in the same frame as the restart, before
    // the next slide. Sliding alone cannot match it: level 4's tree slides at y 1, not 0, and
    // level 30's starts at x -3, already left of 0. The 400 frames allow for about 26 units at 4 a
    // second.
    for (int i = 0; i < 400 && !restarted; ++i) {
        run.Step();
        restarted = tf->LocalPosition() == c.restart;
    }
    EXPECT_TRUE(restarted);
    run.Step();
    EXPECT_LT(tf->Position().x, c.restart.x);  // and goes on sliding
}

// The two start positions of each class lie on either side of its end: 0 and -9 for level 4, -3
// and -8.6 for level 30.
INSTANTIATE_TEST_SUITE_P(Trees, TreeTest,
                         ::testing::Values(TreeCase{"Level4", "Tree_Level4", 0, true, {0, 0, 0}},
                                           TreeCase{"Level4LeftOfTheEnd", "Tree_Level4", -9, false, {}},
                                           TreeCase{"Level30", "tree_Level30", -3, true, {0, 1, 0}},
                                           TreeCase{"Level30LeftOfTheEnd", "tree_Level30", -8.6f, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, Level4TreeClosedByItsMachineStopsWhereItIs) {
    auto roots = Load(json::array({{{"name", "Tree"},
                                    {"components",
                                     {{{"class", "Tree_Level4"}},
                                      Machine({{{"name", "Idle"}}, CallState("Close", "Tree", "Tree_Level4", "Close")})}}}}));
    Steps(10);
    roots[0]->GetComponent<StateMachine>()->SetState("Close");
    // Read after the Close state is set, so the next ten steps must add nothing to it.
    const float x = roots[0]->GetTransform()->Position().x;
    Steps(10);
    EXPECT_FLOAT_EQ(roots[0]->GetTransform()->Position().x, x);
    // The tree had moved before it was closed; otherwise the check above would hold for one that
    // never slid.
    EXPECT_LT(x, 0);
}

// --- Level 29's code ---

struct CodeCase {
    const char* name;
    std::vector<std::string> digits;
    // A verdict state if the last digit completed a group of three, else the Press state of that
    // digit.
    std::string state;  // after the last digit
    // The component's time at the end: digits held since the last wrong code, or 3 once the code
    // is right.
    int count;
};

class CodeTest : public LevelTest, public ::testing::WithParamInterface<CodeCase> {};

// Enters digits through the dial's own machine, one Press state for each, and reads the verdict
// from the same machine: S 4 for a right code, S 6 for a wrong one. The verdict replaces the Press
// state that caused it, so a Press state left active means that nothing was judged.
TEST_P(CodeTest, JudgesEveryThreeDigits) {
    json states = json::array({{{"name", "Idle"}}, {{"name", "S 4"}}, {{"name", "S 6"}}});
    for (int d = 0; d < 10; ++d) {
        const std::string name = "Press" + std::to_string(d);
        states.push_back(CallState(name.c_str(), "Dial", "Number_Level29", "Number", std::to_string(d)));
    }
    auto roots = Load(json::array({{{"name", "Dial"}, {"components", {{{"class", "Number_Level29"}}, Machine(states)}}}}));
    auto* fsm = roots[0]->GetComponent<StateMachine>();
    run.Step();
    for (const std::string& d : GetParam().digits) {
        // In 9, 1, 1 the state Press1 is set twice in a row. Setting the active state again has to
        // run its entry again, or the count would stop at 2.
        fsm->SetState("Press" + d);
        run.Step();
    }
    EXPECT_EQ(fsm->ActiveStateName(), GetParam().state);
    EXPECT_EQ(roots[0]->GetComponent<Number_Level29>()->time, GetParam().count);
}

// A wrong code clears the count, so 1, 2, 3, 9, 1 ends at 2 with Press1 still active. A right code
// stays at 3, and the three 5s after it change neither the count nor the verdict.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeTest,
    ::testing::Values(CodeCase{"NineOneOne", {"9", "1", "1"}, "S 4", 3},
                      CodeCase{"OneOneNine", {"1", "1", "9"}, "S 4", 3},
                      CodeCase{"Wrong", {"1", "2", "3"}, "S 6", 0},
                      CodeCase{"WrongThenRight", {"1", "2", "3", "9", "1", "1"}, "S 4", 3},
                      CodeCase{"WrongThenTwoDigits", {"1", "2", "3", "9", "1"}, "Press1", 2},
                      CodeCase{"RightThenMoreIgnored", {"9", "1", "1", "5", "5", "5"}, "Press5", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Level 22's mover ---

class MoverTest : public LevelTest {
protected:
    Move_Level22* mover = nullptr;
    StateMachine* left = nullptr;
    StateMachine* right = nullptr;
    // Carries the machine whose GoLeft and GoRight states order the moves. The run owns all these
    // objects; the pointers are only valid after Build.
    SceneObject* level = nullptr;

    // The caller must give a lane and an x that agree: x is (pos - 3) * 1.28, so lane 2 is at
    // -1.28 and lane 5 at 2.56.
    void Build(int pos, float x) {
        json arrows = json::array({{{"name", "Idle"}}, {{"name", "S 2"}}, {{"name", "S 4"}}});
        auto roots = Load(json::array(
            {{{"name", "Mover"},
              {"position", {x, -2.765, 0}},
              {"components",
               {{{"class", "SpriteRenderer"}},
                {{"class", "Move_Level22"},
                 {"Spr", {"Sprites/Sample/Bulb", "Sprites/Sample/Door", "Sprites/Sample/Shade", "Sprites/Sample/Switch"}},
                 {"left", {{"object", "Left"}, {"component", "StateMachine"}}},
                 {"right", {{"object", "Right"}, {"component", "StateMachine"}}},
                 {"pos", pos}}}}},
             {{"name", "Left"}, {"components", {Machine(arrows)}}},
             {{"name", "Right"}, {"components", {Machine(arrows)}}},
             {{"name", "Level"},
              {"components",
               {Machine({{{"name", "Idle"}},
                         CallState("GoLeft", "Mover", "Move_Level22", "StartCon", -1.28),
                         CallState("GoRight", "Mover", "Move_Level22", "StartCon", 1.28)})}}}}));
        mover = roots[0]->GetComponent<Move_Level22>();
        left = roots[1]->GetComponent<StateMachine>();
        right = roots[2]->GetComponent<StateMachine>();
        level = roots[3];
        // Starts the machines in Idle before a test orders a move.
        run.Step();
    }
    std::string Shown() {
        auto* r = mover->Owner()->GetComponent<SpriteRenderer>();
        return r->sprite ? r->sprite->name : "";
    }
};

struct MoveCase {
    const char* name;
    int pos;
    float x;
    const char* go;
    int endPos;
    float endX;
    const char* leftState;
    const char* rightState;
};

class MoverMoves : public MoverTest, public ::testing::WithParamInterface<MoveCase> {};

// Follows one move to its end: the lane number changes at once, the pictures follow at about 0.2 s
// each, and the final position and arrow states are checked with the last picture.
TEST_P(MoverMoves, StepsThroughItsPicturesAndReenablesTheArrows) {
    const MoveCase& c = GetParam();
    Build(c.pos, c.x);
    level->GetComponent<StateMachine>()->SetState(c.go);
    run.Step();
    EXPECT_EQ(mover->pos, c.endPos);
    EXPECT_EQ(Shown(), "Bulb");
    Steps(13);  // just past 0.2 s
    EXPECT_EQ(Shown(), "Door");
    Steps(13);
    EXPECT_EQ(Shown(), "Shade");  // Spr[sprit], sprit 2
    EXPECT_NEAR(mover->GetTransform()->LocalPosition().x, c.endX, 1e-4);
    EXPECT_FLOAT_EQ(mover->GetTransform()->LocalPosition().y, -2.765f);
    // An arrow gets S 2 only if there is a lane left on its side; at lane 5 the right one stays
    // Idle, at lane 1 the left one.
    EXPECT_EQ(left->ActiveStateName(), c.leftState);
    EXPECT_EQ(right->ActiveStateName(), c.rightState);
}

// The x after three steps is kept except in lane 3, which snaps to 0. Right from lane 2 would
// reach -1.28 + 3.84 = 2.56 but ends at 0, while left to lane 1 ends at -5.12.
INSTANTIATE_TEST_SUITE_P(
    Lanes, MoverMoves,
    ::testing::Values(
        // Three steps of 1.28 each.
        MoveCase{"RightFromTwoSnapsToTheMiddle", 2, -1.28f, "GoRight", 3, 0, "S 2", "S 2"},
        MoveCase{"RightAtFiveStaysButMoves", 5, 2.56f, "GoRight", 5, 2.56f + 3 * 1.28f, "S 2", "Idle"},
        MoveCase{"LeftToOne", 2, -1.28f, "GoLeft", 1, -1.28f - 3 * 1.28f, "Idle", "S 2"},
        MoveCase{"LeftFromFour", 4, 1.28f, "GoLeft", 3, 0, "S 2", "S 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Level 10's writing ---

TEST_F(LevelTest, Level10ClearsItsCopiesAfterFiveFullRowsAndKeepsTheTemplate) {
    auto roots = Load(json::array({{{"name", "Board"},
                                    {"components", {{{"class", "Zi_Level10"}}}},
                                    {"children", {{{"name", "sc_sw10_bszm"}, {"position", {-1, 1, 0}}}}}}}));
    Transform* board = roots[0]->GetTransform();
    auto* zi = roots[0]->GetComponent<Zi_Level10>();
    run.Step();
    size_t most = 0;
    int rows = 0;
    bool cleared = false;
    int lastS = 0;
    for (int i = 0; i < 60 * 40 && !cleared; ++i) {
        run.Step();
        most = std::max(most, board->ChildCount());
        // Each change of s counts as one finished row.
        if (zi->s != lastS) {
            ++rows;
            lastS = zi->s;
        }
        // The board also has a single child before the first copy appears, so an emptied board is
        // only looked for after the fifth row.
        if (rows == 5) cleared = board->ChildCount() == 1;
        // Every copy sits on its row, 0.15 apart and 0.16 lower per row.
        for (size_t c = 1; c < board->ChildCount(); ++c) {
            // Child 0 is the template, so copies start at 1. The row comes from the template's y
            // of 1: a copy at y 0.68 gives 0.32 / 0.16 = 2. Rows run from 0 to 4.
            const Vec3 p = board->GetChild(c)->LocalPosition();
            const float row = (1 - p.y) / 0.16f;
            EXPECT_NEAR(row, std::round(row), 1e-3);
            EXPECT_LE(std::round(row), 4);
        }
    }
    EXPECT_TRUE(cleared);
    EXPECT_EQ(zi->s, 0);
    // The template and five rows of at least six copies were on the board together.
    EXPECT_GE(most, 1u + 5 * 6);
    EXPECT_EQ(board->GetChild(0)->Owner()->Name(), "sc_sw10_bszm");
}

TEST_F(LevelTest, Level10CloseFromItsMachineStopsTheWriting) {
    auto roots = Load(json::array(
        {{{"name", "Board"},
          {"components",
           {{{"class", "Zi_Level10"}}, Machine({{{"name", "Idle"}}, CallState("Close", "Board", "Zi_Level10", "Close")})}},
          {"children", {{{"name", "sc_sw10_bszm"}}}}}}));
    Transform* board = roots[0]->GetTransform();
    Steps(65);  // two copies, at 0.5 s and 1 s
    EXPECT_EQ(board->ChildCount(), 3u);
    roots[0]->GetComponent<StateMachine>()->SetState("Close");
    // Two seconds would bring about four more copies at one every half second.
    Steps(120);
    EXPECT_EQ(board->ChildCount(), 3u);
}

// --- Level 30's health bar ---

class HpTest : public LevelTest {
protected:
    Slider* slider = nullptr;
    StateMachine* fsm = nullptr;
    // The value is set before the Start state, so the drain chooses its first wait from it. Build
    // spends one step after the start, which comes on top of the frames a test then counts.
    void Build(float value) {
        auto roots = Load(json::array(
            {{{"name", "Hp"},
              {"rect", json::object()},
              {"components",
               {{{"class", "Slider"}, {"minValue", 0}, {"maxValue", 200}},
                {{"class", "Hp_Level30"}},
                Machine({{{"name", "Idle"}}, {{"name", "S 2"}}, CallState("Start", "Hp", "Hp_Level30", "StartCor"),
                         CallState("Add", "Hp", "Hp_Level30", "Add")})}}}}));
        slider = roots[0]->GetComponent<Slider>();
        fsm = roots[0]->GetComponent<StateMachine>();
        run.Step();
        slider->SetValue(value);
        fsm->SetState("Start");
        run.Step();
    }
};

struct DrainCase {
    const char* name;
    float start;
    int frames;
    float expected;
};

class HpDrain : public HpTest, public ::testing::WithParamInterface<DrainCase> {};

// A bar above 30 waits 1.2 s for each step of five, one at 30 waits 1.5 s. The frame counts fall a
// little before or after a step is due, so a changed pace shows as a wrong value.
TEST_P(HpDrain, DrainsFiveAtItsPace) {
    Build(GetParam().start);
    Steps(GetParam().frames);
    EXPECT_FLOAT_EQ(slider->Value(), GetParam().expected);
}

// From 3 a full step would give -2, but the bar stops at 0. At 150 it does not drain at all in
// five seconds.
INSTANTIATE_TEST_SUITE_P(
    Paces, HpDrain,
    ::testing::Values(DrainCase{"AboveThirtyEvery1_2s", 60, 75, 55},      // 1.25 s: one step
                      DrainCase{"AboveThirtyNotBefore1_2s", 60, 70, 60},  // 1.17 s
                      DrainCase{"AboveThirtyTwoSteps", 60, 145, 50},      // 2.43 s
                      DrainCase{"ThirtyEvery1_5s", 30, 95, 25},           // 1.58 s: one step
                      DrainCase{"NotBelowZero", 3, 200, 0},
                      DrainCase{"FullOrMoreIdles", 150, 300, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HpTest, AddReachingHundredStopsTheDrainAndSwitchesToS2) {
    Build(95);
    fsm->SetState("Add");
    run.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 100);
    EXPECT_EQ(fsm->ActiveStateName(), "S 2");
    // At 50 a running drain would take its next step within these 200 frames, so a steady value
    // shows that it has ended and is not just idling at a full bar.
    slider->SetValue(50);
    Steps(200);
    EXPECT_FLOAT_EQ(slider->Value(), 50);
}

// Add does not restart the wait. The value goes from 90 to 95, and the step already under way
// takes it back to 90 on the old schedule.
TEST_F(HpTest, AddBelowHundredKeepsDraining) {
    Build(90);
    fsm->SetState("Add");
    run.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 95);
    EXPECT_EQ(fsm->ActiveStateName(), "Add");
    Steps(72);  // 1.2 s after the start, the step waiting since 90 lands
    EXPECT_FLOAT_EQ(slider->Value(), 90);
    Steps(72);
    EXPECT_FLOAT_EQ(slider->Value(), 85);
}

// Unlike a bar filled through Add, one that is loaded above 100 keeps its routine alive: it idles
// at 120 and takes one step, 99 to 94, once the value is lowered.
TEST_F(HpTest, AFullBarResumesDrainingOnceItDrops) {
    Build(120);
    Steps(120);
    EXPECT_FLOAT_EQ(slider->Value(), 120);
    slider->SetValue(99);
    Steps(75);
    EXPECT_FLOAT_EQ(slider->Value(), 94);
}

}  // namespace
