/*
 * Builds state machines from JSON, steps a run, then looks at the variables, the active state or
 * the log to see what the actions did. Variables live either on one machine or in a global set
 * that belongs to the current run, so a RunContext has to exist before globals are touched or a
 * machine is loaded. The parameterised suites keep input and expected outcome together in tables:
 * branching actions, the resource that defines the globals, saturating addition, and scene data
 * whose resource values must be refused. Tests that expect a reported problem, or none, hold a
 * LogCapture across the code that may report it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"
#include "engine/render/sprite_renderer.h"
#include "fsm_test_support.h"
#include "tests/support/temp_folder.h"

using namespace escape;
using fsmtest::LoadMachine;
using nlohmann::json;

namespace {
// Wraps the actions in a machine whose only state is "A", so the first step of the run enters it
// and runs them in the order given. A RunContext must already exist. Callers use the returned
// pointer while that run lives and do not delete it.
StateMachine* MachineWithActions(json actions, json variables = json::array()) {
    return LoadMachine({{"variables", variables}, {"states", {{{"name", "A"}, {"actions", actions}}}}});
}
}  // namespace

// The order of the actions decides the numbers: count starts at 1, is set to 5, then gains the
// global's 2 to make 7. Only after that does the global grow from 2 to 12. With the last two
// additions swapped, count would end at 17.
TEST(FsmVariables, ParametersReadConstantsLocalAndGlobalVariables) {
    escape::RunContext context;
    GlobalFsmVariables().Set<int>("VTGlobalCurStage", 2);
    StateMachine* m = MachineWithActions(
        {{{"class", "SetIntValue"}, {"intVariable", {{"var", "count"}}}, {"intValue", 5}},
         {{"class", "IntAdd"}, {"intVariable", {{"var", "count"}}}, {"add", {{"var", "VTGlobalCurStage"}}}},
         {{"class", "IntAdd"}, {"intVariable", {{"var", "VTGlobalCurStage"}}}, {"add", 10}},
         {{"class", "SetStringValue"}, {"stringVariable", {{"var", "word"}}}, {"stringValue", "none"}}},
        {{{"name", "count"}, {"type", "int"}, {"value", 1}}, {{"name", "word"}, {"type", "string"}}});
    context.Step();
    EXPECT_EQ(*m->variables.Get<int>("count"), 7);
    EXPECT_EQ(*GlobalFsmVariables().Get<int>("VTGlobalCurStage"), 12);
    // A string constant "none" is just text.
    EXPECT_EQ(*m->variables.Get<std::string>("word"), "none");
}

// Both variables are ints called "n", so the lookup has to choose. The local one takes the 3, and
// the 100 left in the global shows that the write did not reach both.
TEST(FsmVariables, LocalVariableHidesAGlobalOfTheSameNameAndType) {
    escape::RunContext context;
    GlobalFsmVariables().Set<int>("n", 100);
    StateMachine* m = MachineWithActions({{{"class", "SetIntValue"}, {"intVariable", {{"var", "n"}}}, {"intValue", 3}}},
                                         {{{"name", "n"}, {"type", "int"}}});
    context.Step();
    EXPECT_EQ(*m->variables.Get<int>("n"), 3);
    EXPECT_EQ(*GlobalFsmVariables().Get<int>("n"), 100);
}

// The first action has no target, so its 9 goes nowhere. The second reads a parameter that counts
// as none, which yields the int default 0. Starting copy at 4 tells a written default apart from a
// write that did not happen.
TEST(FsmVariables, NoneReadsAsDefaultAndWritesNowhere) {
    escape::RunContext context;
    StateMachine* m = MachineWithActions({{{"class", "SetIntValue"}, {"intVariable", "none"}, {"intValue", 9}},
                                          {{"class", "SetIntValue"}, {"intVariable", {{"var", "copy"}}},
                                           {"intValue", {{"var", ""}}}}},
                                         {{{"name", "copy"}, {"type", "int"}, {"value", 4}}});
    // Capture begins after loading, so the check below covers only what running the actions logs.
    LogCapture log;
    context.Step();
    EXPECT_EQ(*m->variables.Get<int>("copy"), 0);  // a variable with no name chosen reads as none
    EXPECT_FALSE(log.Contains("Could not find variable"));
    // Actions are held through a base pointer, so the concrete type is recovered to look at the
    // parameter itself. The ASSERT that follows ends the test before a failed cast could be
    // dereferenced.
    auto* set = dynamic_cast<SetIntValue*>(m->states[0].actions[0].get());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->intVariable.IsNone());
    EXPECT_EQ(set->Get(set->intVariable), 0);
}

TEST(FsmVariables, VariablesAreFoundByNameAndType) {
    escape::RunContext context;
    // Capture starts before the machine is loaded, so the message is found whether the failed
    // binding is reported while loading or while stepping.
    LogCapture log;
    // "count" exists as a float only: an int parameter bound to it finds nothing.
    StateMachine* m = MachineWithActions({{{"class", "SetIntValue"}, {"intVariable", {{"var", "count"}}}, {"intValue", 5}}},
                                         {{{"name", "count"}, {"type", "float"}, {"value", 1.5}}});
    context.Step();
    EXPECT_FLOAT_EQ(*m->variables.Get<float>("count"), 1.5f);
    // The message leads from the object through the machine and the state to the action. Only "A"
    // and "SetIntValue" appear in the JSON above; "Box" and "FSM" come with the loaded machine.
    EXPECT_TRUE(log.Contains("Box : FSM : A : SetIntValue : Could not find variable: count"));
}

// A declaration supplies a starting value only where the global does not exist yet: stage is
// already 4, so the declared 1 is ignored, while seen is new and takes its declared true.
TEST(FsmVariables, GlobalsDeclaredByAMachineKeepAnExistingValue) {
    escape::RunContext context;
    GlobalFsmVariables().Set<int>("stage", 4);
    LoadMachine({{"globalVariables",
                  {{{"name", "stage"}, {"type", "int"}, {"value", 1}}, {{"name", "seen"}, {"type", "bool"}, {"value", true}}}},
                 {"states", {{{"name", "A"}}}}});
    context.Step();
    EXPECT_EQ(*GlobalFsmVariables().Get<int>("stage"), 4);
    EXPECT_TRUE(*GlobalFsmVariables().Get<bool>("seen"));
}

TEST(FsmVariables, GlobalsBelongToOneRun) {
    {
        // The inner scope ends the first run before the second begins, so a value that survived
        // would have to be stored outside the run. Get reports a missing variable as nullptr.
        escape::RunContext first;
        GlobalFsmVariables().Set<int>("Visits", 3);
    }
    escape::RunContext second;
    EXPECT_EQ(GlobalFsmVariables().Get<int>("Visits"), nullptr);
}

// The object variable refers to Door by name even though Door starts inactive, and both actions
// reach it through that variable. SetPosition takes (1, 2, 3) from spot, then its own y of 7
// replaces the 2, giving (1, 7, 3).
TEST(FsmVariables, ObjectAndVectorVariablesFromTheScene) {
    escape::RunContext context;
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Door"}, {"active", false}},
         {{"name", "Box"},
          {"components",
           {{{"class", "StateMachine"},
             {"variables",
              {{{"name", "door"}, {"type", "object"}, {"value", {{"object", "Door"}}}},
               {{"name", "spot"}, {"type", "vector3"}, {"value", {1, 2, 3}}}}},
             {"states",
              {{{"name", "A"},
                {"actions",
                 {{{"class", "ActivateObject"}, {"gameObject", {{"var", "door"}}}},
                  {{"class", "SetPosition"}, {"gameObject", {{"var", "door"}}}, {"vector", {{"var", "spot"}}},
                   {"y", 7}}}}}}}}}}}}));
    // The checks below index roots in the order of the JSON, Door first, so the count is confirmed
    // before roots[0] is read.
    ASSERT_EQ(roots.size(), 2u);
    context.Step();
    EXPECT_TRUE(roots[0]->ActiveSelf());
    EXPECT_EQ(roots[0]->GetTransform()->Position(), Vec3(1, 7, 3));
}

struct CompareCase {
    int a, b;
    const char* expected;
};

class IntCompareStates : public ::testing::TestWithParam<CompareCase> {};

// integer1 is bound to a variable and integer2 is a constant, so the comparison mixes both kinds
// of parameter. For 2 and 3 the action sends LT, whose transition makes Less the active state
// within the same step.
TEST_P(IntCompareStates, SendsTheMatchingEvent) {
    escape::RunContext context;
    StateMachine* m = LoadMachine(
        {{"variables", {{{"name", "a"}, {"type", "int"}, {"value", GetParam().a}}}},
         {"states",
          {{{"name", "Test"},
            {"actions",
             {{{"class", "IntCompare"}, {"integer1", {{"var", "a"}}}, {"integer2", GetParam().b}, {"equal", "EQ"},
               {"lessThan", "LT"}, {"greaterThan", "GT"}}}},
            {"transitions", {{{"event", "EQ"}, {"to", "Equal"}}, {{"event", "LT"}, {"to", "Less"}}, {{"event", "GT"}, {"to", "Greater"}}}}},
           {{"name", "Equal"}},
           {{"name", "Less"}},
           {{"name", "Greater"}}}}});
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), GetParam().expected);
}

// The pair -1 and 0 needs a signed comparison: taken as unsigned, -1 would be the larger and lead
// to Greater.
INSTANTIATE_TEST_SUITE_P(Cases, IntCompareStates,
                         ::testing::Values(CompareCase{3, 3, "Equal"}, CompareCase{2, 3, "Less"},
                                           CompareCase{4, 3, "Greater"}, CompareCase{-1, 0, "Less"}));

// One branching action, the variables it reads and the state it must lead to. The name becomes
// part of the test's name, so it may hold only letters, digits and underscores and must be unique
// within the suite.
struct TestCase {
    const char* name;
    json action;
    json variables;
    const char* expected;
};

class TestActions : public ::testing::TestWithParam<TestCase> {};

// The action under test has to send YES or NO, because those are the only events with a transition
// out of Test. If it sent neither, the machine would stay in Test and match no expected state.
TEST_P(TestActions, BranchOnTheValue) {
    escape::RunContext context;
    StateMachine* m = LoadMachine({{"variables", GetParam().variables},
                                   {"states",
                                    {{{"name", "Test"},
                                      {"actions", {GetParam().action}},
                                      {"transitions", {{{"event", "YES"}, {"to", "Yes"}}, {{"event", "NO"}, {"to", "No"}}}}},
                                     {{"name", "Yes"}},
                                     {{"name", "No"}}}}});
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), GetParam().expected);
}

// StringDiffers sets "Key" against "key", so the comparison has to respect case.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestActions,
    ::testing::Values(
        TestCase{"BoolTrue", {{"class", "BoolTest"}, {"boolVariable", {{"var", "b"}}}, {"isTrue", "YES"}, {"isFalse", "NO"}},
                 {{{"name", "b"}, {"type", "bool"}, {"value", true}}}, "Yes"},
        TestCase{"BoolFalse", {{"class", "BoolTest"}, {"boolVariable", {{"var", "b"}}}, {"isTrue", "YES"}, {"isFalse", "NO"}},
                 {{{"name", "b"}, {"type", "bool"}, {"value", false}}}, "No"},
        TestCase{"StringEqual",
                 {{"class", "StringCompare"}, {"stringVariable", {{"var", "s"}}}, {"compareTo", "key"},
                  {"equalEvent", "YES"}, {"notEqualEvent", "NO"}},
                 {{{"name", "s"}, {"type", "string"}, {"value", "key"}}}, "Yes"},
        TestCase{"StringDiffers",
                 {{"class", "StringCompare"}, {"stringVariable", {{"var", "s"}}}, {"compareTo", "Key"},
                  {"equalEvent", "YES"}, {"notEqualEvent", "NO"}},
                 {{{"name", "s"}, {"type", "string"}, {"value", "key"}}}, "No"}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's globals come from one resource, read when a run first asks for them.
struct GlobalsFile {
    const char* name;
    const char* text;       // nullptr: no file
    bool defined;           // the int "VTGlobalCurStage" exists afterwards
    const char* logged;     // fragment of the error logged, or nullptr for none
};

class FsmGlobalsResource : public ::testing::TestWithParam<GlobalsFile> {};

// Each case gets its own temporary assets folder, and the run is pointed at it, so the shipped
// globals cannot affect the result. A null text leaves the folder without the file.
TEST_P(FsmGlobalsResource, DefinesTheGamesGlobals) {
    const GlobalsFile& c = GetParam();
    escape::testing::TempAssets assets;
    if (c.text) assets.Write("Resources/FsmGlobals.json", c.text);
    RunOptions options;
    options.assetsDir = assets.Root();
    {
        // Declared before the run, so errors logged while it is constructed are caught as well as
        // those from the first lookup.
        LogCapture log;
        escape::RunContext context(options);
        // This lookup is the first request for globals in the run, so it is what causes the
        // resource to be read.
        const FsmVariable* stage = GlobalFsmVariables().Find("VTGlobalCurStage", FsmVarType::Int);
        EXPECT_EQ(stage != nullptr, c.defined);
        if (stage) {
            EXPECT_EQ(std::get<int>(stage->value), 1);
        }
        // Where no error is expected the log must be entirely empty, which makes a missing file a
        // normal situation and not a reported one.
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_TRUE(log.Lines().empty());
    }
}

// A resource that fails to load leaves the stage global undefined. BadType shows this for a
// declaration that has the right name but a type the reader does not know, and SceneObject is
// refused because these globals are read apart from any scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsmGlobalsResource,
    ::testing::Values(
        GlobalsFile{"Defined", R"({"variables": [{"name": "VTGlobalCurStage", "type": "int", "value": 1}]})", true,
                    nullptr},
        GlobalsFile{"NoFile", nullptr, false, nullptr},
        GlobalsFile{"NotJson", "{variables", false, "FsmGlobals"},
        GlobalsFile{"BadType", R"({"variables": [{"name": "VTGlobalCurStage", "type": "long"}]})", false,
                    "unknown variable type \"long\""},
        GlobalsFile{"SceneObject", R"({"variables": [{"name": "door", "type": "object", "value": {"object": "Door"}}]})",
                    false, "cannot name scene objects"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped game data defines the stage global that the stage transition reads.
TEST(FsmGlobalsShipped, DefineTheCurrentStage) {
    // An empty log at the end also requires that the shipped resource is read without a complaint.
    LogCapture log;
    escape::RunContext context;  // the shipped assets
    const FsmVariable* stage = GlobalFsmVariables().Find("VTGlobalCurStage", FsmVarType::Int);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(std::get<int>(stage->value), 0);
    EXPECT_TRUE(log.Lines().empty());
}

// Integer arithmetic stops at the ends of the int range instead of wrapping
// (signed overflow is undefined, and a counter that wraps reads as the opposite).
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct IntAddCase {
    const char* name;
    int start;
    int add;
    int once;   // after entering
    int twice;  // after one more per-frame step (everyFrame)
};

class IntAddSaturates : public ::testing::TestWithParam<IntAddCase> {};

// Each row runs twice, with everyFrame off and on. The RunContext is created inside the loop, so
// the second pass starts again from c.start and not from the first pass's result.
TEST_P(IntAddSaturates, OnEnteringAndEveryFrame) {
    const IntAddCase& c = GetParam();
    for (bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "everyFrame" : "once");
        escape::RunContext context;
        StateMachine* m = MachineWithActions(
            {{{"class", "IntAdd"}, {"intVariable", {{"var", "n"}}}, {"add", c.add}, {"everyFrame", everyFrame}}},
            {{{"name", "n"}, {"type", "int"}, {"value", c.start}}});
        ASSERT_NE(m, nullptr);
        context.Step();  // entering, and with everyFrame one per-frame step too
        EXPECT_EQ(*m->variables.Get<int>("n"), everyFrame ? c.twice : c.once);
    }
}

// Plain goes 5 + 3 = 8, then 11. The range has one more negative value than positive, so
// DownFromTheTop gives max + min = -1, and a second min is clamped to min. UpFromTheBottom also
// reaches -1, but adding max then gives max - 1, which needs no clamping.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntAddSaturates,
    ::testing::Values(IntAddCase{"Plain", 5, 3, 8, 11},
                      IntAddCase{"NegativeAdd", 5, -8, -3, -11},
                      IntAddCase{"ToTheTop", kIntMax - 1, 1, kIntMax, kIntMax},
                      IntAddCase{"PastTheTop", kIntMax, 1, kIntMax, kIntMax},
                      IntAddCase{"FarPastTheTop", kIntMax - 5, kIntMax, kIntMax, kIntMax},
                      IntAddCase{"ToTheBottom", kIntMin + 1, -1, kIntMin, kIntMin},
                      IntAddCase{"PastTheBottom", kIntMin, -1, kIntMin, kIntMin},
                      IntAddCase{"FarPastTheBottom", kIntMin + 5, kIntMin, kIntMin, kIntMin},
                      IntAddCase{"DownFromTheTop", kIntMax, kIntMin, -1, kIntMin},
                      IntAddCase{"UpFromTheBottom", kIntMin, kIntMax, -1, kIntMax - 1}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A scene names the resource an object variable starts with; actions bound to it read it.
TEST(FsmVariables, ObjectVariableStartsWithTheResourceTheSceneNames) {
    escape::RunContext context;
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Door"},
          {"components",
           {{{"class", "SpriteRenderer"}},
            {{"class", "StateMachine"},
             {"variables", {{{"name", "look"}, {"type", "object"}, {"value", {{"resource", "Sprites/Test/Red"}, {"kind", "sprite"}}}}}},
             {"globalVariables",
              {{{"name", "frame"}, {"type", "object"}, {"value", {{"resource", "Sprites/Test/Frame"}, {"kind", "sprite"}}}}}},
             {"states", {{{"name", "A"}, {"actions", {{{"class", "SetSprite"}, {"sprite", {{"var", "look"}}}}}}}}}}}}}}));
    ASSERT_EQ(roots.size(), 1u);
    auto* machine = roots[0]->GetComponent<StateMachine>();
    // Checked before the run is stepped, so the resource has to be attached while the scene loads
    // and not when an action first uses it.
    const FsmVariable* look = machine->variables.Find("look", FsmVarType::Object);
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->resource, nullptr);
    EXPECT_EQ(std::get<Ref<SceneObject>>(look->value).Get(), nullptr);  // a resource, not a scene object
    // SetSprite names no gameObject, so it works on the machine's own object, which is why Door
    // carries the SpriteRenderer itself.
    context.Step();
    auto* renderer = roots[0]->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->path, "Sprites/Test/Red");
    // Globals declared by a machine accept a resource value in the same way, but are found through
    // the run's global set and not through the machine.
    const FsmVariable* frame = GlobalFsmVariables().Find("frame", FsmVarType::Object);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->resource, nullptr);
    EXPECT_EQ(frame->resource->path, "Sprites/Test/Frame");
}

struct BadResourceValue {
    const char* name;
    const char* type;
    json value;
    const char* message;  // after the file and the place
};

class FsmResourceValueBadData : public ::testing::TestWithParam<BadResourceValue> {};

TEST_P(FsmResourceValueBadData, FailsTheSceneWithThePlace) {
    escape::RunContext context;
    // This test calls LoadSceneDocument directly to see its error, so it registers the types
    // itself before loading.
    fsmtest::RegisterTestTypes();
    json machine = {{"class", "StateMachine"},
                    {"variables", {{{"name", "look"}, {"type", GetParam().type}, {"value", GetParam().value}}}}};
    LoadResult result = LoadSceneDocument(json{{"objects", {{{"name", "Door"}, {"components", {machine}}}}}},
                                          "level.json", context.Scenes().Active().handle);
    EXPECT_FALSE(result.ok);
    const std::string prefix = "level.json: objects[0].components[0].variables[0].value: ";
    // Only the beginning of the error is compared, so further detail may follow the message. An
    // error shorter than that makes substr return less text, and the comparison fails without
    // throwing.
    EXPECT_EQ(result.error.substr(0, prefix.size() + std::strlen(GetParam().message)), prefix + GetParam().message)
        << result.error;
    // A failed load must leave nothing behind: Door itself is well formed, yet it may not remain
    // when one of its components is bad.
    EXPECT_EQ(context.Objects().ObjectCount(), 0u);
}

// RefusedPath expects the resource store's own reason after the general message, so the two
// failures to load can be told apart. NotAnObjectVariable shows that the declared type decides how
// a value is read: an int variable wants an integer even when the value is a valid resource.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsmResourceValueBadData,
    ::testing::Values(
        BadResourceValue{"MissingResource", "object", {{"resource", "Sprites/Nope"}, {"kind", "sprite"}},
                         "the sprite \"Sprites/Nope\" could not be loaded"},
        BadResourceValue{"RefusedPath", "object", {{"resource", "../Secrets"}, {"kind", "sprite"}},
                         "the sprite \"../Secrets\" could not be loaded: resource store: refused the path"},
        BadResourceValue{"UnknownKind", "object", {{"resource", "Sprites/Test/Red"}, {"kind", "picture"}},
                         "unknown resource kind \"picture\" ("},
        BadResourceValue{"NoKind", "object", {{"resource", "Sprites/Test/Red"}}, "a resource value needs"},
        BadResourceValue{"UnknownKey", "object", {{"resource", "Sprites/Test/Red"}, {"kind", "sprite"}, {"size", 2}},
                         "a resource value has no key \"size\""},
        BadResourceValue{"NotAnObjectVariable", "int", {{"resource", "Sprites/Test/Red"}, {"kind", "sprite"}},
                         "expected an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
