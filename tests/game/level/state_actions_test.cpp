// The general-purpose actions that steer machines and objects: clicks,
// switching states, keeping a state across re-enabling, destroying.
#include <gtest/gtest.h>

#include "game/level/actions/vt_click_event.h"
#include "game/ui/rz_event_trigger_listener.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using escape::RZEventTriggerListener;
using escape::StateMachine;

// By default the event goes to the machine that holds the action; a test can name another object's
// machine as the target.
Json Click(const std::string& event, const Json& target = "self") {
    return Json{{"class", "VTClickEvent"}, {"EventTarget", target}, {"Event", event}};
}
Json CountClick() { return Json{{"class", "IntAdd"}, {"intVariable", Json{{"var", "clicks"}}}, {"add", 1}}; }
Json Counter() { return Json::array({Json{{"name", "clicks"}, {"type", "int"}, {"value", 0}}}); }

// The object must exist and its machine must declare "clicks", as the result is read without a
// check.
int Clicks(LevelFixture& level, const std::string& object) {
    return *level.Machine(object)->variables.Get<int>("clicks");
}

// A door that counts taps while "Armed" (entered again after every tap) and
// stops listening in "Off"; a wall behind it counts the taps that pass through.
JsonList DoorAndWall() {
    // Each tap takes the door from "Armed" to "Counted" and back by FINISHED, so the click action
    // is left and entered again between taps. "Off" has no click action and no way out.
    Json door = ObjectJson("Door",
                           {StateJson("Armed", {Click("TAP")}, {{"TAP", "Counted"}, {"LEAVE", "Off"}}),
                            StateJson("Counted", {CountClick()}, {{"FINISHED", "Armed"}}), StateJson("Off")});
    door["components"][0]["variables"] = Counter();
    Json wall = ObjectJson("Wall", {StateJson("Listening", {Click("TAP")}, {{"TAP", "Counted"}}),
                                    StateJson("Counted", {CountClick()}, {{"FINISHED", "Listening"}})},
                           0, 0);
    wall["components"][0]["variables"] = Counter();
    wall["position"] = Json::array({0, 0, 1});  // behind the door
    return {wall, door};
}

TEST(VTClickEvent, ReenteredStateReusesTheListenerAndLeavingMakesTheObjectUnclickable) {
    LevelFixture level;
    level.Boot(DoorAndWall());
    escape::SceneObject* door = level.Find("Door");
    ASSERT_EQ(level.StateOf("Door"), "Armed");
    // The pointer is kept to compare with the listener found after the taps; the same address
    // means that the component was reused and not replaced.
    RZEventTriggerListener* listener = door->GetComponent<RZEventTriggerListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->RaycasetValid);

    level.Tap(0, 0);
    level.Tap(0, 0);
    // Each tap counted once: entering "Armed" again registered the handler once more, not twice.
    EXPECT_EQ(Clicks(level, "Door"), 2);
    EXPECT_EQ(level.StateOf("Door"), "Armed");
    EXPECT_EQ(door->GetComponents<RZEventTriggerListener>().size(), 1u);
    EXPECT_EQ(door->GetComponent<RZEventTriggerListener>(), listener);
    // While the door listens it takes the taps, and nothing gets through to the wall.
    EXPECT_EQ(Clicks(level, "Wall"), 0);

    level.Machine("Door")->SendEvent("LEAVE");
    // Leaving the state keeps the listener component but switches it off for raycasts and removes
    // its handlers. If it still took raycasts, the door would go on swallowing taps meant for the
    // wall.
    EXPECT_FALSE(listener->RaycasetValid);
    EXPECT_TRUE(listener->OnClick.Empty());
    level.Tap(0, 0);
    EXPECT_EQ(Clicks(level, "Door"), 2);  // nothing sent once the state is left
    EXPECT_EQ(Clicks(level, "Wall"), 1);  // the tap went through to what lies behind
}

// The event goes to the lamp's machine, not to that of the object tapped, and the switch stays in
// "Ready".
TEST(VTClickEvent, SendsItsEventToTheTargetMachine) {
    LevelFixture level;
    level.Boot({ObjectJson("Switch", {StateJson("Ready", {Click("ON", Json{{"target", "object"}, {"object", Json{{"object", "Lamp"}}}})})}, -3, 0),
                ObjectJson("Lamp", {StateJson("Dark", {}, {{"ON", "Lit"}}), StateJson("Lit")}, 3, 0)});
    level.Tap(3, 0);  // the lamp itself is not clickable
    EXPECT_EQ(level.StateOf("Lamp"), "Dark");
    level.Tap(-3, 0);
    EXPECT_EQ(level.StateOf("Lamp"), "Lit");
    EXPECT_EQ(level.StateOf("Switch"), "Ready");
}

// The machine reference under test and the state the lamp must end in.
struct ChangeCase {
    const char* what;
    Json fsmComponent;
    const char* lampAfter;
};

class VTFsmChangeStateCases : public ::testing::TestWithParam<ChangeCase> {};

// The lamp has no transition from "Dark" to "Lit", so it can get there only by being switched by
// name. The action has to finish in both cases, or the switch would hang in "Flip" when no machine
// is given.
TEST_P(VTFsmChangeStateCases, SwitchesTheNamedMachineAndFinishes) {
    const ChangeCase& c = GetParam();
    LevelFixture level;
    level.Boot({ObjectJson("Lamp", {StateJson("Dark"), StateJson("Lit")}, 3, 0),
                ObjectJson("Switch", {StateJson("Flip",
                                                {Json{{"class", "VTFsmChangeState"},
                                                      {"FsmComponent", c.fsmComponent},
                                                      {"StateName", "Lit"}}},
                                                {{"FINISHED", "Done"}}),
                                      StateJson("Done")})});
    EXPECT_EQ(level.StateOf("Lamp"), c.lampAfter) << c.what;
    EXPECT_EQ(level.StateOf("Switch"), "Done") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VTFsmChangeStateCases,
    ::testing::Values(ChangeCase{"another machine", Json{{"object", "Lamp"}, {"component", "StateMachine"}}, "Lit"},
                      ChangeCase{"no machine given", nullptr, "Dark"}));

// What the action listens for, whether it consumes the event, and what one sent event does to the
// door and to the lamp's own machine.
struct ListenerCase {
    const char* what;
    Json listener;  // null: left as none
    bool eat;
    const char* sent;
    const char* doorAfter;
    const char* lampAfter;
};

class VTAnimatorEventToStateCases : public ::testing::TestWithParam<ListenerCase> {};

// The action sits in the lamp's "Off" state, which also has a transition on TAP. It gets the event
// before that transition is taken, so it can switch the door and, when asked, keep the lamp where
// it is.
TEST_P(VTAnimatorEventToStateCases, SwitchesOnTheListenedEventAndConsumesItWhenAsked) {
    const ListenerCase& c = GetParam();
    LevelFixture level;
    Json action = {{"class", "VTAnimatorEventToState"},
                   {"FsmComponent", Json{{"object", "Door"}, {"component", "StateMachine"}}},
                   {"StateName", "Open"},
                   {"listenerEvent", c.listener},
                   {"eatEvents", c.eat}};
    level.Boot({ObjectJson("Door", {StateJson("Closed"), StateJson("Open")}, 3, 0),
                ObjectJson("Lamp", {StateJson("Off", {action}, {{"TAP", "On"}}), StateJson("On")})});
    level.Step();
    ASSERT_EQ(level.StateOf("Lamp"), "Off") << c.what;  // never finishes, so no FINISHED
    level.Machine("Lamp")->SendEvent(c.sent);
    EXPECT_EQ(level.StateOf("Door"), c.doorAfter) << c.what;
    EXPECT_EQ(level.StateOf("Lamp"), c.lampAfter) << c.what;
}

// A consumed TAP opens the door and leaves the lamp "Off"; a TAP that is not consumed does both.
// With no event to listen for, eatEvents has nothing to act on, so the lamp goes "On" and the door
// stays closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, VTAnimatorEventToStateCases,
    ::testing::Values(ListenerCase{"consumed: no transition of its own", "TAP", true, "TAP", "Open", "Off"},
                      ListenerCase{"not consumed: the transition follows", "TAP", false, "TAP", "Open", "On"},
                      ListenerCase{"another event changes nothing", "TAP", true, "OTHER", "Closed", "Off"},
                      ListenerCase{"no listener event consumes nothing", nullptr, true, "TAP", "Closed", "On"},
                      ListenerCase{"an empty listener event consumes nothing", "", true, "TAP", "Closed", "On"}));

// Compares a machine whose start state runs VTInitState with one that does not.
struct ReenableCase {
    const char* what;
    bool initState;
    const char* afterReenable;
};

class VTInitStateCases : public ::testing::TestWithParam<ReenableCase> {};

TEST_P(VTInitStateCases, KeepsTheStateAcrossSwitchingTheObjectOffAndOn) {
    const ReenableCase& c = GetParam();
    LevelFixture level;
    JsonList start;
    if (c.initState) start.push_back(Json{{"class", "VTInitState"}});
    level.Boot({ObjectJson("Box", {StateJson("Start", start, {{"GO", "Moved"}}), StateJson("Moved")})});
    StateMachine* m = level.Machine("Box");
    // Entering the start state must already have cleared the restart flag. The box is switched off
    // later, in "Moved", so the setting also has to outlast the state that made it.
    EXPECT_EQ(m->RestartOnEnable(), !c.initState) << c.what;
    m->SendEvent("GO");
    ASSERT_EQ(m->ActiveStateName(), "Moved") << c.what;
    escape::SceneObject* box = level.Find("Box");
    box->SetActive(false);
    // A frame passes with the object off and another after it is on again, so a restart has had
    // its chance before the state is checked.
    level.Step();
    box->SetActive(true);
    level.Step();
    EXPECT_EQ(m->ActiveStateName(), c.afterReenable) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, VTInitStateCases,
                         ::testing::Values(ReenableCase{"with VTInitState the machine carries on", true, "Moved"},
                                           ReenableCase{"without it the machine starts again", false, "Start"}));

// The action finishes at once whatever its delay. The machine that ran it moves on and tells the
// watcher, while the vase lives until its time is up.
TEST(VTDestroySelf, DelayedDestructionComesLaterWhileTheMachineGoesOnAtOnce) {
    struct Case {
        const char* what;
        Json target;
        float delay;
        double stillThere;  // game time after the first frame at which the vase still exists (< 0: not checked)
        double gone;        // ... and from which on it is gone
    };
    const Case cases[] = {{"itself, half a second later", "owner", 0.5f, 0.45, 0.5},
                          {"another object, at the end of the frame", Json{{"object", "Vase"}}, 0.0f, -1, 0}};
    for (const Case& c : cases) {
        LevelFixture level;
        Json tell = {{"class", "SendEvent"}, {"eventTarget", Json{{"target", "object"}, {"objectName", "Watcher"}}},
                     {"sendEvent", "BROKEN"}};
        Json destroy = {{"class", "VTDestroySelf"}, {"gameObject", c.target}, {"delay", c.delay}};
        // The target decides who runs the action: with "owner" the vase breaks itself, otherwise
        // the hammer breaks it. The other one gets a 100 second wait, so its machine cannot send
        // BROKEN during the test.
        level.Open({ObjectJson("Watcher", {StateJson("Waiting", {}, {{"BROKEN", "Seen"}}), StateJson("Seen")}, 4, 0),
                    ObjectJson("Vase", {StateJson("Break", {c.target == "owner" ? destroy : Json{{"class", "Wait"}, {"time", 100}}},
                                                  {{"FINISHED", "Broken"}}),
                                        StateJson("Broken", {tell})}),
                    ObjectJson("Hammer", {StateJson("Hit", {c.target == "owner" ? Json{{"class", "Wait"}, {"time", 100}} : destroy},
                                                    {{"FINISHED", "Done"}}),
                                          StateJson("Done", {tell})}, -4, 0)});
        level.Step(0.0);  // loads and starts; the destruction is requested in this frame
        // Checked after a frame of no length: BROKEN has arrived already, before any of the half
        // second delay has passed.
        EXPECT_EQ(level.StateOf("Watcher"), "Seen") << c.what;
        if (c.stillThere >= 0) {
            level.Advance(c.stillThere, 0.05);
            EXPECT_NE(level.Find("Vase"), nullptr) << c.what;
        }
        // Goes on to one frame past the expected end. For the first case that is 0.5 - 0.45 + 0.05
        // = 0.1 after the 0.45 already run; for the second, max turns the -1 into 0 and a single
        // frame of 0.05 is left.
        level.Advance(c.gone - std::max(c.stillThere, 0.0) + 0.05, 0.05);
        EXPECT_EQ(level.Find("Vase"), nullptr) << c.what;
        // The hammer stays in both cases: destroying another object must not take the one that
        // runs the action.
        EXPECT_NE(level.Find("Hammer"), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace leveltest
