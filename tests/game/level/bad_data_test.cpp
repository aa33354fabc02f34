// Bad data in a level's actions: a parameter naming an object, state or
// event that is not there gives one line naming the scene, the object, the
// machine, the state and the action, and the level plays on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using Trigger = std::function<void(LevelFixture&)>;

// For actions that meet the bad parameter as soon as their state is entered.
const Trigger Enter = [](LevelFixture& l) { l.Machine("Actor")->SendEvent("GO"); };
// Both taps land on Actor, which stands at (-3, 0). The second one repeats the mistake, and the
// test still allows only one line for it.
const Trigger EnterAndClickTwice = [](LevelFixture& l) {
    l.Machine("Actor")->SendEvent("GO");
    l.Tap(-3, 0);
    l.Tap(-3, 0);
};
// The same repetition for an action that listens for an event: POKE is sent twice and must be
// reported once.
const Trigger EnterAndPokeTwice = [](LevelFixture& l) {
    l.Machine("Actor")->SendEvent("GO");
    l.Machine("Actor")->SendEvent("POKE");
    l.Machine("Actor")->SendEvent("POKE");
};
// Two seconds in steps of 0.25 let a timer of 0.5 s fire more than once, so this too shows that a
// repeated mistake gives a single line.
const Trigger EnterAndWait = [](LevelFixture& l) {
    l.Machine("Actor")->SendEvent("GO");
    l.Advance(2, 0.25);
};

// actorAfter also shapes the level: the test reads it to decide whether "Act" gets a transition on
// FINISHED.
struct BadCase {
    const char* what;
    Json action;
    Trigger trigger;
    const char* says;        // what the line says is wrong
    const char* actorAfter;  // the actor's state afterwards; "Act" keeps it there (no transition on FINISHED)
};

class BadData : public ::testing::TestWithParam<BadCase> {};

// Each case puts its bad action into Actor's "Act" between two bystanders. Lamp is the object the
// bad parameters refer to, and it must stay untouched. Door has nothing to do with them and shows
// at the end that input and events still work.
TEST_P(BadData, OneLineNamesWhereAndTheLevelPlaysOn) {
    const BadCase& c = GetParam();
    // Created before the level, so a line logged while loading or booting is counted along with
    // those logged during play.
    escape::LogCapture log;
    LevelFixture level;
    // Without the transition Actor remains in "Act", so the action's state is still active when
    // the second click or POKE arrives.
    const bool stays = std::string(c.actorAfter) == "Act";
    Json actor = ObjectJson("Actor", {StateJson("Idle", {}, {{"GO", "Act"}}),
                                      StateJson("Act", {c.action}, stays ? Transitions{} : Transitions{{"FINISHED", "Done"}}),
                                      StateJson("Done")},
                            -3, 0);
    // An object variable declared without a value, for the case that destroys what it holds. It is
    // there in every case and is read only where the action names it. The machine is expected to
    // be the first component.
    actor["components"][0]["variables"] = Json::array({Json{{"name", "nobody"}, {"type", "object"}}});
    Json door = ObjectJson("Door", {StateJson("Shut", {Json{{"class", "VTClickEvent"}, {"EventTarget", "self"}, {"Event", "TAP"}}},
                                              {{"TAP", "Opened"}}),
                                    StateJson("Opened")},
                           3, 0);
    // Lamp stands at (0, 4), away from the points (-3, 0) and (3, 0) that are tapped, so no tap is
    // meant for it.
    level.Boot({actor, ObjectJson("Lamp", {StateJson("Dark", {}, {{"ON", "Lit"}}), StateJson("Lit")}, 0, 4), door});
    // Checked before the trigger: a reference to a missing object must not make the scene fail to
    // load.
    EXPECT_EQ(level.Run().Scenes().LastLoadError(), "") << c.what;
    c.trigger(level);

    // For a click action the line has to begin with: scene "Level" : Actor : FSM : Act :
    // VTClickEvent :
    const std::string where = "scene \"Level\" : Actor : FSM : Act : " + c.action["class"].get<std::string>() + " : ";
    std::vector<std::string> lines = WarningsWith(log, "Actor");
    // An ASSERT, because the checks below read lines[0]. The message shows up to two of the lines
    // found, enough to tell a missing report from a repeated one.
    ASSERT_EQ(lines.size(), 1u) << c.what << (lines.empty() ? "" : ": " + lines[0] + (lines.size() > 1 ? " / " + lines[1] : ""));
    // rfind with position 0 can match only at the start of the line, so this tests for a prefix; a
    // plain find would also accept the location further on in the text.
    EXPECT_EQ(lines[0].rfind(where, 0), 0u) << c.what << ": " << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.what << ": " << lines[0];

    EXPECT_EQ(level.StateOf("Actor"), c.actorAfter) << c.what;
    // "Lit" is reached only by ON or by a direct state change, so "Dark" shows that the failed
    // action did not half succeed.
    EXPECT_EQ(level.StateOf("Lamp"), "Dark") << c.what;
    level.Tap(3, 0);
    EXPECT_EQ(level.StateOf("Door"), "Opened") << c.what;
}

// A reference to an object that the scene does not contain. Without a component the key is left
// out altogether, which refers to the object itself.
Json Ghost(const char* component = nullptr) {
    Json ref = {{"object", "Ghost"}};
    if (component) ref["component"] = component;
    return ref;
}
// This reference is valid, so in the cases that use it only the state's name can be what goes
// wrong.
Json LampMachine() { return Json{{"object", "Lamp"}, {"component", "StateMachine"}}; }

// "Lti" is "Lit", a state Lamp does have, with two letters swapped, so the machine is found and
// the state is not. In the timer case ExitRemove is false and Actor has gone on to "Done", so the
// timer outlives the state that started it, yet the line must still name "Act".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadData,
    ::testing::Values(
        // Objects the scene file names but does not have: the file still loads.
        BadCase{"a machine on a missing object",
                Json{{"class", "VTFsmChangeState"}, {"FsmComponent", Ghost("StateMachine")}, {"StateName", "Lit"}}, Enter,
                "no object at path \"Ghost\"", "Done"},
        BadCase{"a click target on a missing object",
                Json{{"class", "VTClickEvent"}, {"EventTarget", Json{{"target", "object"}, {"object", Ghost()}}}, {"Event", "ON"}},
                EnterAndClickTwice, "no object at path \"Ghost\"", "Act"},
        BadCase{"an animated object that is missing",
                Json{{"class", "VTAnimatorPlay"}, {"gameObject", Ghost()}, {"stateName", "Glow"}}, Enter,
                "no object at path \"Ghost\"", "Done"},
        BadCase{"a paused timer's object that is missing", Json{{"class", "VTSchedulePause"}, {"gameObject", Ghost()}, {"ID", 1}},
                Enter, "no object at path \"Ghost\"", "Done"},
        // Objects found (or not) while playing.
        BadCase{"a click target found by a name nothing has",
                Json{{"class", "VTClickEvent"}, {"EventTarget", Json{{"target", "object"}, {"objectName", "Ghost"}}}, {"Event", "ON"}},
                EnterAndClickTwice, "the event target finds no object \"Ghost\"", "Act"},
        BadCase{"an object variable holding nothing",
                Json{{"class", "VTDestroySelf"}, {"gameObject", Json{{"var", "nobody"}}}}, Enter, "no target object", "Done"},
        BadCase{"an object without an animator", Json{{"class", "VTAnimatorPlay"}, {"gameObject", Json{{"object", "Lamp"}}},
                                                      {"stateName", "Glow"}},
                Enter, "the object Lamp has no animator", "Done"},
        // States.
        BadCase{"a state the other machine does not have",
                Json{{"class", "VTFsmChangeState"}, {"FsmComponent", LampMachine()}, {"StateName", "Lti"}}, Enter,
                "the machine Lamp : FSM has no state \"Lti\"", "Done"},
        BadCase{"a listened-for event switching to a missing state",
                Json{{"class", "VTAnimatorEventToState"}, {"FsmComponent", LampMachine()}, {"StateName", "Lti"},
                     {"listenerEvent", "POKE"}, {"eatEvents", true}},
                EnterAndPokeTwice, "the machine Lamp : FSM has no state \"Lti\"", "Act"},
        // Events.
        BadCase{"a click event no state of the target takes",
                Json{{"class", "VTClickEvent"}, {"EventTarget", Json{{"target", "object"}, {"object", Json{{"object", "Lamp"}}}}},
                     {"Event", "NO"}},
                EnterAndClickTwice, "no state of Lamp : FSM takes the event \"NO\"", "Act"},
        BadCase{"a timer event its machine does not take",
                Json{{"class", "VTSchedule"}, {"Interval", 0.5}, {"ExitRemove", false}, {"Event", "TOCK"}}, EnterAndWait,
                "takes the timer's event \"TOCK\"", "Done"}));

// The counterpart to the timer case above. "Ticking" has no transition on TOCK, but the second
// action in the same state listens for it, and that must count as the event being taken.
TEST(BadData, EventsTakenByListeningActionsAreNotReported) {
    escape::LogCapture log;
    LevelFixture level;
    Json listen = {{"class", "VTAnimatorEventToState"}, {"FsmComponent", nullptr}, {"listenerEvent", "TOCK"}, {"eatEvents", true}};
    level.Boot({ObjectJson("Clock", {StateJson("Ticking", {Json{{"class", "VTSchedule"}, {"Interval", 0.5}, {"Event", "TOCK"}}, listen})})});
    // Long enough for the 0.5 s timer to fire several times, so the empty result below is not due
    // to a timer that never ran out.
    level.Advance(2, 0.25);
    EXPECT_TRUE(WarningsWith(log, "Clock").empty());
}

}  // namespace
}  // namespace leveltest
