/*
 * Steps a run frame by frame with simulated keys held or released, and checks which navigation
 * events reach the object selected in the EventSystem. Key changes are only queued on the input; a
 * following Step turns them into move, submit or cancel calls. Each test therefore sets up its
 * object, selects it, changes keys, steps, and then reads the recorder or the click counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace escape {
namespace {

using testing::GameUiWorld;

// Records the navigation events the selected object receives.
class MoveRecorder : public Component, public IMoveHandler, public ICancelHandler {
public:
    std::vector<std::pair<double, MoveDirection>> moves;
    int cancels = 0;
    // Stamps each move with the unscaled clock, so a test can measure the gaps between repeats as
    // well as count them.
    void OnMove(AxisEventData& e) override { moves.push_back({RunContext::Current().GetTime().unscaledTime, e.moveDir}); }
    void OnCancel(BaseEventData&) override { ++cancels; }
};

struct NavigationFixture : ::testing::Test {
    escape::RunContext run;
    GameUiWorld world{run};
};

TEST_F(NavigationFixture, HeldArrowMovesThenRepeatsAfterTheDelay) {
    SceneObject* o = world.ui.AddImage("menu", {}, {100, 100});
    auto* rec = o->AddComponent<MoveRecorder>();
    run.Step();
    EventSystem::Current().SetSelectedGameObject(o);
    run.GetInput().KeyDown(Key::Right);
    // 1.2 s of frames at 1/100 s (a round step keeps the clock exact).
    for (int i = 0; i < 120; ++i) run.Step(0.01);
    // Stops here on failure, because entries 0 to 2 are indexed below.
    ASSERT_GE(rec->moves.size(), 3u);
    double first = rec->moves[0].first;
    // The press moves at once, the first repeat waits 0.5 s, later ones 0.1 s.
    EXPECT_NEAR(rec->moves[1].first - first, 0.51, 0.011);
    // The gap is the 0.1 s repeat plus one 0.01 s frame; the tolerance is just over one frame, so
    // 0.099 to 0.121 passes.
    EXPECT_NEAR(rec->moves[2].first - rec->moves[1].first, 0.11, 0.011);
    for (auto& m : rec->moves) EXPECT_EQ(m.second, MoveDirection::Right);
    run.GetInput().KeyUp(Key::Right);
    run.Step(0.01);
    // Counted after the step that sees the release. The next 50 frames last 0.5 s, long enough for
    // several repeats if the key still counted as held.
    size_t count = rec->moves.size();
    for (int i = 0; i < 50; ++i) run.Step(0.01);
    EXPECT_EQ(rec->moves.size(), count);
    EXPECT_EQ(world.module->m_ConsecutiveMoveCount, 0);
}

TEST_F(NavigationFixture, SubmitAndCancelGoToTheSelectedObject) {
    SceneObject* o = world.ui.AddImage("ok", {}, {100, 100});
    auto* button = o->AddComponent<Button>();
    auto* rec = o->AddComponent<MoveRecorder>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    run.Step();
    run.GetInput().KeyDown(Key::Return);
    run.Step();
    EXPECT_EQ(clicks, 0);  // nothing selected yet
    run.GetInput().KeyUp(Key::Return);
    EventSystem::Current().SetSelectedGameObject(o);
    // Release and new press fall between two steps, and the next step must still see a fresh
    // press.
    run.GetInput().KeyDown(Key::Return);
    run.Step();
    EXPECT_EQ(clicks, 1);
    run.GetInput().KeyDown(Key::Escape);
    run.Step();
    EXPECT_EQ(rec->cancels, 1);
    world.module->SetBan(true);
    run.GetInput().KeyUp(Key::Escape);
    run.GetInput().KeyDown(Key::Escape);
    run.Step();
    EXPECT_EQ(rec->cancels, 1);  // the ban stops navigation too
}

}  // namespace
}  // namespace escape
