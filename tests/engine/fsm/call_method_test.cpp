// CallMethod: level machines call the methods that components registered for data.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"
#include "fsm_test_support.h"

using namespace escape;
using nlohmann::json;

namespace {

// A game component with operations of every argument kind; each call is written down.
class Counter : public Component {
public:
    // One entry for each call, as the method's name or "name:argument". Tests compare the whole
    // list, so a repeated call fails them just as a wrong argument does.
    std::vector<std::string> calls;
    void Add() { calls.push_back("Add"); }
    void Number(int n) { calls.push_back("Number:" + std::to_string(n)); }
    // std::to_string writes a float with six decimals, so 0.5 is recorded as "Scale:0.500000"; the
    // expected texts below depend on that form.
    void Scale(float f) { calls.push_back("Scale:" + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say:" + s); }
    void Flag(bool b) { calls.push_back(b ? "Flag:true" : "Flag:false"); }
    // The pointer last passed to Aim. The recorded text holds just a name, and a copied object's
    // child bears the same name as the original's, so the pointer tells the two apart.
    SceneObject* aimedAt = nullptr;
    void Aim(SceneObject* o) {
        aimedAt = o;
        calls.push_back("Aim:" + (o ? o->Name() : std::string("null")));
    }
};

// The registry is global and outlives each test, so the registration runs once per process. The
// string given to each Method call is what an action's "method" must match. RegisterTestTypes has
// to be in here too: tests that call LoadSceneDocument directly, without LoadObjects, get the
// state-machine types from nowhere else.
void RegisterCounter() {
    static std::once_flag once;
    std::call_once(once, [] {
        fsmtest::RegisterTestTypes();
        ClassRegistry::Global()
            .Register<Counter>("Counter")
            .Method("Add", &Counter::Add)
            .Method("Number", &Counter::Number)
            .Method("Scale", &Counter::Scale)
            .Method("Say", &Counter::Say)
            .Method("Flag", &Counter::Flag)
            .Method("Aim", &Counter::Aim);
    });
}

// A level: "Dial" holds the counter; "Level" runs a machine whose start state
// holds `action`, with the variables a (int 7), f (float 0.5), s (string "up"), o (object Dial).
json Level(json action) {
    // One variable of each kind that the "FromAVariable" cases read. The machine has a single
    // state with a single action, which is why the error paths below end in states[0].actions[0].
    json machine = {{"class", "StateMachine"},
                    {"variables",
                     {{{"name", "a"}, {"type", "int"}, {"value", 7}},
                      {{"name", "f"}, {"type", "float"}, {"value", 0.5}},
                      {{"name", "s"}, {"type", "string"}, {"value", "up"}},
                      {{"name", "o"}, {"type", "object"}, {"value", {{"object", "Dial"}}}}}},
                    {"states", {{{"name", "Start"}, {"actions", {action}}}}}};
    // The order matters: tests take Dial as roots[0], and the expected load errors name Level's
    // machine as objects[1].components[0].
    return json{{"objects",
                 {{{"name", "Dial"}, {"components", {{{"class", "Counter"}}}}},
                  {{"name", "Level"}, {"components", {machine}}}}}};
}

// Builds a CallMethod action aimed at Dial's Counter. A null argument leaves the "argument" key
// out altogether, so passing nullptr means "no argument given" and not a JSON null in the scene.
json CallOnDial(const char* method, json argument) {
    json action = {{"class", "CallMethod"}, {"gameObject", {{"object", "Dial"}}}, {"component", "Counter"},
                   {"method", method}};
    if (!argument.is_null()) action["argument"] = std::move(argument);
    return action;
}

// The name becomes the suffix of the generated test's name, so it must be unique in the suite and
// hold only letters, digits or underscores. The expected text is the one entry that Counter should
// have recorded.
struct CallCase {
    const char* name;
    json action;
    const char* expected;
};

class CallMethodFromScene : public ::testing::TestWithParam<CallCase> {};

// Goes through the real scene loader, so reading the argument, resolving the variable and making
// the call are checked together. Entering Start makes the call; the second step is there to show
// that it isn't made again.
TEST_P(CallMethodFromScene, ReachesTheComponentWithItsArgument) {
    RegisterCounter();
    RunContext run;
    LoadResult result = LoadSceneDocument(Level(GetParam().action), "level.json", run.Scenes().Active().handle);
    ASSERT_TRUE(result.ok) << result.error;
    auto* counter = result.roots[0]->GetComponent<Counter>();
    run.Step();
    run.Step();
    EXPECT_EQ(counter->calls, std::vector<std::string>{GetParam().expected});  // once, on entering
}

// A plain literal carries its kind in its JSON type: 3 is an int, true a bool, {"object": ...} an
// object. A variable has to be wrapped with its "type", since {"var": "a"} alone doesn't tell the
// kind. An int literal is also accepted for a float parameter, so 2 reaches Scale as 2.0 and is
// recorded as "Scale:2.000000".
INSTANTIATE_TEST_SUITE_P(
    Arguments, CallMethodFromScene,
    ::testing::Values(
        CallCase{"IntFromAVariable", CallOnDial("Number", {{"type", "int"}, {"value", {{"var", "a"}}}}), "Number:7"},
        CallCase{"IntLiteral", CallOnDial("Number", 3), "Number:3"},
        CallCase{"None", CallOnDial("Add", nullptr), "Add"},
        CallCase{"FloatFromAVariable", CallOnDial("Scale", {{"type", "float"}, {"value", {{"var", "f"}}}}),
                 "Scale:0.500000"},
        CallCase{"IntLiteralForAFloat", CallOnDial("Scale", 2), "Scale:2.000000"},
        CallCase{"StringFromAVariable", CallOnDial("Say", {{"type", "string"}, {"value", {{"var", "s"}}}}), "Say:up"},
        CallCase{"BoolLiteral", CallOnDial("Flag", true), "Flag:true"},
        CallCase{"ObjectLiteral", CallOnDial("Aim", {{"object", "Level"}}), "Aim:Level"},
        CallCase{"ObjectFromAVariable", CallOnDial("Aim", {{"type", "object"}, {"value", {{"var", "o"}}}}), "Aim:Dial"}),
    [](const auto& info) { return std::string(info.param.name); });

// The owner is the target unless another object is given; every frame calls again.
TEST(CallMethod, OnTheOwnerOnceOrEveryFrame) {
    // The action has no "gameObject", so the call goes to Box, which carries the Counter beside
    // the machine. Each turn of the loop makes its own run and objects, so the count starts from
    // zero.
    RegisterCounter();
    for (bool everyFrame : {false, true}) {
        RunContext run;
        json action = {{"class", "CallMethod"}, {"component", "Counter"}, {"method", "Add"}, {"everyFrame", everyFrame}};
        auto roots = fsmtest::LoadObjects(json::array(
            {{{"name", "Box"},
              {"components",
               {{{"class", "Counter"}}, {{"class", "StateMachine"}, {"states", {{{"name", "A"}, {"actions", {action}}}}}}}}}}));
        ASSERT_EQ(roots.size(), 1u);
        // The first step both enters A and updates it, so with everyFrame it makes two calls and
        // the next two steps one each: 2 + 1 + 1 = 4.
        for (int i = 0; i < 3; ++i) run.Step();
        // Entering calls it; with everyFrame each of the three frames' updates calls it too.
        EXPECT_EQ(roots[0]->GetComponent<Counter>()->calls.size(), everyFrame ? 4u : 1u) << everyFrame;
    }
}

// A copy of the object calls its own counter, with its own object as the argument.
TEST(CallMethod, ACopiedMachineCallsWithTheCopysObjects) {
    RegisterCounter();
    RunContext run;
    // The path names the original's Lid. The copy passes the test only if cloning turns this
    // reference into one to its own Lid.
    json action = {{"class", "CallMethod"}, {"component", "Counter"}, {"method", "Aim"}, {"argument", {{"object", "Box/Lid"}}}};
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Box"},
          {"components",
           {{{"class", "Counter"}},
            {{"class", "StateMachine"},
             {"states",
              {{{"name", "Idle"}, {"transitions", {{{"event", "AIM"}, {"to", "Aim"}}}}},
               {{"name", "Aim"}, {"actions", {action}}}}}}}},
          {"children", {{{"name", "Lid"}}}}}}));
    ASSERT_EQ(roots.size(), 1u);
    // The original is already running in Idle when it is copied.
    run.Step();
    SceneObject* copy = CloneObject(roots[0]);
    ASSERT_NE(copy, nullptr);
    // Lets the copy's machine start, so that it is in Idle, where AIM has a transition, when the
    // event comes.
    run.Step();
    // The event is handled within this call: the state changes and its action runs before
    // SendEvent returns, so no further step is needed before the checks.
    copy->GetComponent<StateMachine>()->SendEvent("AIM");
    auto* copied = copy->GetComponent<Counter>();
    EXPECT_EQ(copied->calls, std::vector<std::string>{"Aim:Lid"});
    // Both lids are named "Lid", so "Aim:Lid" would also be recorded for the wrong one; comparing
    // pointers settles it.
    EXPECT_EQ(copied->aimedAt, copy->FindChild("Lid"));
    EXPECT_TRUE(roots[0]->GetComponent<Counter>()->calls.empty());
}

// The load succeeds here because the class and its method are both registered. That the target
// lacks the component shows only when the action runs, so it is a logged message and not a load
// error.
TEST(CallMethod, ATargetWithoutTheComponentIsLogged) {
    RegisterCounter();
    RunContext run;
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Box"},
          {"components",
           {{{"class", "StateMachine"},
             {"states",
              {{{"name", "A"},
                {"actions", {{{"class", "CallMethod"}, {"component", "Counter"}, {"method", "Add"}}}}}}}}}}}}));
    // Made before the step, because the message is logged when state A is entered. Its text gives
    // object, machine, state and action in that order, "FSM" being the name of a machine that sets
    // no fsmName.
    LogCapture log;
    run.Step();
    EXPECT_TRUE(log.Contains("Box : FSM : A : CallMethod : no component \"Counter\" on Box"));
}

struct BadCall {
    const char* name;
    json action;
    const char* message;  // after the file and the place
};

class CallMethodBadData : public ::testing::TestWithParam<BadCall> {};

TEST_P(CallMethodBadData, FailsTheSceneNamingTheObjectStateAndAction) {
    RegisterCounter();
    RunContext run;
    LoadResult result = LoadSceneDocument(Level(GetParam().action), "level.json", run.Scenes().Active().handle);
    EXPECT_FALSE(result.ok);
    // The whole text is compared, so a change to the wording or to the order of objects in Level
    // breaks these cases.
    EXPECT_EQ(result.error, std::string("level.json: objects[1].components[0].states[0].actions[0]: ") + GetParam().message);
    // A refused scene leaves nothing behind, not even Dial, which is valid and comes before the
    // faulty object.
    EXPECT_EQ(run.Objects().ObjectCount(), 0u);
}

// The method and its argument's kind are checked against the registry while loading, before any
// step. UnknownClass and NoMethodGiven write out their action because CallOnDial always fills in
// "Counter" and a method. In ArgumentOfTheWrongKind, "seven" is a well-formed string argument; it
// fails only because Number takes an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallMethodBadData,
    ::testing::Values(
        BadCall{"UnknownMethod", CallOnDial("Numbr", 1),
                "object \"Level\", state \"Start\", action 0 (CallMethod): the class \"Counter\" has no method "
                "\"Numbr\" that data may call"},
        BadCall{"UnknownClass",
                {{"class", "CallMethod"}, {"component", "Dialer"}, {"method", "Add"}},
                "object \"Level\", state \"Start\", action 0 (CallMethod): the class \"Dialer\" is not registered"},
        BadCall{"NoMethodGiven",
                {{"class", "CallMethod"}, {"component", "Counter"}},
                "object \"Level\", state \"Start\", action 0 (CallMethod): needs the \"component\" class and the "
                "\"method\" to call"},
        BadCall{"ArgumentOfTheWrongKind", CallOnDial("Number", "seven"),
                "object \"Level\", state \"Start\", action 0 (CallMethod): \"Counter.Number\" takes an int argument, "
                "the action gives a string argument"},
        BadCall{"ArgumentMissing", CallOnDial("Number", nullptr),
                "object \"Level\", state \"Start\", action 0 (CallMethod): \"Counter.Number\" takes an int argument, "
                "the action gives no argument"},
        BadCall{"ArgumentNotTaken", CallOnDial("Add", 1),
                "object \"Level\", state \"Start\", action 0 (CallMethod): \"Counter.Add\" takes no argument, the "
                "action gives an int argument"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadArgument {
    const char* name;
    json argument;
    const char* fragment;
};

class CallArgumentBadData : public ::testing::TestWithParam<BadArgument> {};

// These arguments are malformed in themselves, so reading them fails whatever the method takes.
// Only a fragment of the message is compared, and the full error is printed when it isn't found.
TEST_P(CallArgumentBadData, IsRefusedWithThePlace) {
    RegisterCounter();
    RunContext run;
    LoadResult result =
        LoadSceneDocument(Level(CallOnDial("Number", GetParam().argument)), "level.json", run.Scenes().Active().handle);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(GetParam().fragment), std::string::npos) << result.error;
}

// ValueOfAnotherKind declares an int, so "seven" is refused at argument.value; without the
// declared type the same text would be read as a string argument. VariableWithoutItsKind fails
// even though the variable "a" is itself an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallArgumentBadData,
    ::testing::Values(BadArgument{"VariableWithoutItsKind", {{"var", "a"}}, "actions[0].argument: expected a call argument"},
                      BadArgument{"UnknownKind", {{"type", "vector3"}, {"value", {1, 2, 3}}}, "is a bool, int"},
                      BadArgument{"KindWithoutValue", {{"type", "int"}}, "needs its \"value\""},
                      BadArgument{"ValueOfAnotherKind", {{"type", "int"}, {"value", "seven"}},
                                  "actions[0].argument.value: expected an integer"},
                      BadArgument{"UnknownKey", {{"type", "int"}, {"value", 1}, {"every", true}},
                                  "a call argument has no key \"every\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
