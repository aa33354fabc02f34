// The scene components of no single level: an object hidden at start, the
// opening's end leading to the welcome scene, and a level's start button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"
#include "game/core/rz_event_manager.h"
#include "game/effects/scene_behaviours.h"
#include "tests/game/effects/effects_fixture.h"

namespace escape::testing {
namespace {

class SceneBehaviours : public EffectsTest {
public:
    // What "ShowStartBnt" carried, one entry per raise.
    std::vector<RZArg> shown;
    // A raise with no arguments is stored as an empty RZArg rather than skipped, so the length of
    // `shown` still equals the number of raises.
    void OnShow(const std::string&, RZArgs args) { shown.push_back(args.empty() ? RZArg() : args[0]); }
};

TEST_F(SceneBehaviours, HideGameObjectScriptHidesItsObjectBeforeTheFirstFrame) {
    auto roots = Load({{{"name", "Later"}, {"components", {{{"class", "HideGameObjectScript"}}}}},
                       {{"name", "Other"}}});
    ASSERT_EQ(roots.size(), 2u);
    // Loading alone leaves the object active, and the hiding happens while the first frame runs.
    // The second object carries no script and shows that the effect stays with its owner.
    EXPECT_TRUE(roots[0]->ActiveSelf()) << "laid out active";
    Steps(1);
    EXPECT_FALSE(roots[0]->ActiveSelf());
    EXPECT_TRUE(roots[1]->ActiveSelf());
}

TEST_F(SceneBehaviours, OpenSceneAtTheAnimationsEndLoadsTheWelcomeScene) {
    Load({{{"name", "Opening"},
           {"components",
            {{{"class", "Animator"},
              {"layers",
               {{{"name", "Base"},
                 {"states",
                  {{{"name", "Play"},
                    {"clip", {{"length", 0.5}, {"events", {{{"time", 0.5}, {"function", "AnimEnd"}}}}}}}}}}}}},
             {{"class", "OpenScene"}}}}}});
    // At 60 frames a second 20 frames are about 0.33 s, short of the event at 0.5 s. The next 20
    // bring the total to about 0.67 s, past the event and the scene load it leads to.
    Steps(20);
    EXPECT_NE(run.Scenes().Active().name, "Welcome") << "the animation is still playing";
    Steps(20);
    EXPECT_EQ(run.Scenes().Active().name, "Welcome");
}

TEST_F(SceneBehaviours, StartEventShowsTheButtonAndAPushClicksTheMachine) {
    // The listener has to be in place before AddEvent, which raises "ShowStartBnt" during the
    // call. No frame is stepped between that call and the check of `shown`.
    RZEventManager::SP().AddEvent<&SceneBehaviours::OnShow>("ShowStartBnt", this);
    Load({{{"name", "Desk"},
           {"components",
            {{{"class", "StateMachine"},
              {"startState", "Waiting"},
              {"states", {{{"name", "Waiting"}, {"transitions", {{{"event", "OnClick"}, {"to", "Started"}}}}},
                          {{"name", "Started"}}}}},
             {{"class", "StartEvent"}, {"fsm", {{"object", "Desk"}}}, {"startIcon", "Sprites/Sample/Switch"}}}}}});
    Steps(1);
    auto* start = run.Find("Desk")->GetComponent<StartEvent>();
    auto* machine = run.Find("Desk")->GetComponent<StateMachine>();
    // StartEvent subscribes to this event in AddEvent, not when it starts, so this first push
    // leaves the machine in "Waiting".
    RZEventManager::SP().ExecuteEvent("StartEvent");
    EXPECT_EQ(machine->ActiveStateName(), "Waiting") << "nothing listens before AddEvent";

    start->AddEvent();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_TRUE(start->startIcon);
    EXPECT_EQ(shown[0].AsResource<Sprite>().get(), start->startIcon.get()) << "the HUD gets the button's picture";
    RZEventManager::SP().ExecuteEvent("StartEvent");
    EXPECT_EQ(machine->ActiveStateName(), "Started");
    // The subscription refers to this fixture by address, so it is withdrawn before the fixture is
    // destroyed.
    RZEventManager::SP().RemoveAllEvent(this);
}

TEST_F(SceneBehaviours, StartEventWithoutAMachineIgnoresThePush) {
    Load({{{"name", "Button"}, {"components", {{{"class", "StartEvent"}}}}}});
    Steps(1);
    run.Find("Button")->GetComponent<StartEvent>()->AddEvent();
    RZEventManager::SP().ExecuteEvent("StartEvent");
    // The button is still subscribed when it is destroyed. The two frames let the destruction go
    // through before the last raise. The test has no expectations of its own: it passes if neither
    // push crashes.
    run.Objects().Destroy(run.Find("Button"));
    Steps(2);
    RZEventManager::SP().ExecuteEvent("StartEvent");  // a destroyed button hears nothing
}

}  // namespace
}  // namespace escape::testing
