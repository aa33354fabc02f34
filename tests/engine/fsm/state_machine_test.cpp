/*
 * Builds machines from JSON and checks the order of their action callbacks, their transitions,
 * their handling of bad data and the step budget they share in a frame. TestStep actions write
 * entries such as "a1.enter" to the list behind Steps(), and many tests compare that list whole,
 * so an extra, missing or misplaced callback fails. Loading does not start a machine; the first
 * Step initialises it and enters the start state. After that SendEvent and SetState act before
 * they return, unless the machine is inactive or the frame's budget is spent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"
#include "fsm_test_support.h"

using namespace escape;
using fsmtest::LoadMachine;
using fsmtest::Steps;
using nlohmann::json;

namespace {

// Makes the JSON for one TestStep. The options in extra, such as finishOnEnter or consume, choose
// its behaviour; class and tag are written last and replace entries of the same name.
json Step(const std::string& tag, json extra = json::object()) {
    extra["class"] = "TestStep";
    extra["tag"] = tag;
    return extra;
}

}  // namespace

TEST(StateMachine, ActionStepsRunInOrderAndTheFinishedEventLeavesTheState) {
    escape::RunContext context;
    // FINISHED is sent once the last running action of a state is done. a1 finishes on entering,
    // but a2 needs two updates, so A lasts through the first frame and ends in the second.
    StateMachine* m = LoadMachine({{"states",
                                    {{{"name", "A"},
                                      {"actions", {Step("a1", {{"finishOnEnter", true}}),
                                                   Step("a2", {{"finishAfterUpdates", 2}})}},
                                      {"transitions", {{{"event", "FINISHED"}, {"to", "B"}}}}},
                                     {{"name", "B"}, {"actions", {Step("b1")}}}}}});
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->Initialised());
    context.Step();  // initialise, enter A, first per-frame step
    EXPECT_TRUE(m->Initialised());
    EXPECT_EQ(m->ActiveStateName(), "A");
    context.Step();  // a2 finishes: FINISHED leads to B
    EXPECT_EQ(m->ActiveStateName(), "B");
    // A finished action gets no more per-frame steps; a state entered during
    // the per-frame phase gets its first per-frame step on the next frame.
    const std::vector<std::string> expected = {"a1.init",   "a2.init",   "b1.init", "a1.enter", "a2.enter",
                                               "a2.update", "a2.update", "a1.exit", "a2.exit",  "b1.enter"};
    // All inits come before the first enter, b1's included, although B is entered a frame later.
    // Both exits of A come before B's enter.
    EXPECT_EQ(Steps(), expected);
}

TEST(StateMachine, StateWithoutActionsFinishesAtOnce) {
    escape::RunContext context;
    // With no action to wait for, Empty sends FINISHED while it is being entered, so a single Step
    // passes through it and ends in End.
    StateMachine* m = LoadMachine({{"states",
                                    {{{"name", "Empty"}, {"transitions", {{{"event", "FINISHED"}, {"to", "End"}}}}},
                                     {{"name", "End"}, {"actions", {Step("e")}}}}}});
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "End");
}

TEST(StateMachine, TransitionCausedByAnActionSkipsTheActionsAfterIt) {
    escape::RunContext context;
    StateMachine* m = LoadMachine(
        {{"states",
          {{{"name", "A"},
            {"actions", {Step("a1", {{"sendOnEnter", "GO"}}), Step("a2")}},
            {"transitions", {{{"event", "GO"}, {"to", "B"}}}}},
           {{"name", "B"}, {"actions", {Step("b1")}}}}}});
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");
    // GO is sent from inside a1's enter. a2 still hears the event and gets an exit although it was
    // never entered, so an action's exit must cope with a missing enter. B is entered before the
    // per-frame phase of this frame, so b1 gets its first update at once, unlike a state entered
    // during that phase.
    const std::vector<std::string> expected = {"a1.init",      "a2.init", "b1.init", "a1.enter", "a1.event:GO",
                                               "a2.event:GO",  "a1.exit", "a2.exit", "b1.enter", "b1.update"};
    EXPECT_EQ(Steps(), expected);
}

// One event sent to a machine in state A, and the name of the state it should be in afterwards.
struct EventCase {
    const char* name;
    const char* event;
    const char* expectedState;
};

class StateMachineEvents : public ::testing::TestWithParam<EventCase> {};

// State A: "EAT" is consumed by its action; "NEXT" goes to B; "HOME" is a global
// transition to Home; "BOTH" is both a state and a global transition.
TEST_P(StateMachineEvents, EventLeadsToState) {
    escape::RunContext context;
    StateMachine* m = LoadMachine(
        {{"globalTransitions", {{{"event", "HOME"}, {"to", "Home"}}, {{"event", "BOTH"}, {"to", "Home"}}}},
         {"states",
          {{{"name", "A"},
            {"actions", {Step("a", {{"consume", "EAT"}})}},
            {"transitions",
             {{{"event", "NEXT"}, {"to", "B"}}, {{"event", "EAT"}, {"to", "B"}}, {{"event", "BOTH"}, {"to", "B"}}}}},
           {{"name", "B"}},
           {{"name", "Home"}}}}});
    context.Step();
    ASSERT_EQ(m->ActiveStateName(), "A");
    // No Step follows, so the check also requires the event to be handled within the call.
    m->SendEvent(GetParam().event);
    EXPECT_EQ(m->ActiveStateName(), GetParam().expectedState);
}

// EAT and BOTH each have a transition from A to B as well, so an action that failed to consume, or
// a state transition taken before the global one, would show up as B.
INSTANTIATE_TEST_SUITE_P(Cases, StateMachineEvents,
                         ::testing::Values(EventCase{"StateTransition", "NEXT", "B"},
                                           EventCase{"ConsumedByAction", "EAT", "A"},
                                           EventCase{"GlobalTransition", "HOME", "Home"},
                                           EventCase{"GlobalComesFirst", "BOTH", "Home"},
                                           EventCase{"UnknownEventChangesNothing", "NOPE", "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateMachine, EventSentBeforeInitialisationWaitsForTheStartState) {
    escape::RunContext context;
    StateMachine* m = LoadMachine({{"states", {{{"name", "A"}, {"transitions", {{{"event", "GO"}, {"to", "B"}}}}}, {{"name", "B"}}}}});
    // No state is active yet, so the name stays empty and the event is kept. The first Step enters
    // A and then delivers GO, which leads on to B.
    m->SendEvent("GO");
    EXPECT_EQ(m->ActiveStateName(), "");
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");
}

TEST(StateMachine, StartStateSetBeforeInitialisationIsUsed) {
    escape::RunContext context;
    StateMachine* m = LoadMachine({{"startState", "A"}, {"states", {{{"name", "A"}}, {{"name", "B"}}}}});
    // Overrides the "startState" from the data, which is still possible because no Step has run.
    m->SetStartState("B");
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");

    // After initialisation the start state only matters for a restart.
    m->SetStartState("A");
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");
}

TEST(StateMachine, UnknownStartStateFallsBackToTheFirstWithAWarning) {
    escape::RunContext context;
    // Captured from before loading, so the warning is caught whether it is logged on load or on
    // initialisation.
    LogCapture log;
    StateMachine* m = LoadMachine({{"startState", "Nope"}, {"states", {{{"name", "A"}}, {{"name", "B"}}}}});
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "A");
    EXPECT_TRUE(log.Contains("no start state \"Nope\""));
}

// What disabling and re-enabling the object should do for one value of restartOnEnable.
// leftOnDisable says whether the active state gets its exit as soon as the object is disabled.
struct RestartCase {
    bool restartOnEnable;
    const char* stateAfterReenable;
    bool leftOnDisable;
};

class StateMachineRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(StateMachineRestart, ReenablingTheObject) {
    escape::RunContext context;
    StateMachine* m = LoadMachine({{"restartOnEnable", GetParam().restartOnEnable},
                                   {"states",
                                    {{{"name", "Start"}, {"transitions", {{{"event", "GO"}, {"to", "Later"}}}}},
                                     {{"name", "Later"}, {"actions", {Step("l")}}}}}});
    context.Step();
    m->SendEvent("GO");
    ASSERT_EQ(m->ActiveStateName(), "Later");
    // Cleared so that the next check sees only what disabling causes: "l.exit" if the state is
    // left, nothing if it is kept. The check for an empty list must come first there, because
    // back() on an empty vector is undefined.
    Steps().clear();
    m->Owner()->SetActive(false);
    EXPECT_EQ(!Steps().empty() && Steps().back() == "l.exit", GetParam().leftOnDisable);
    // An event kept for later would take a restarted machine from Start to Later and fail the
    // first case. Events to an inactive machine are dropped, unlike those sent before
    // initialisation.
    m->SendEvent("GO");  // ignored while inactive
    m->Owner()->SetActive(true);
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), GetParam().stateAfterReenable);
}

// With restartOnEnable the state is left on disabling and the machine begins again at Start;
// without it the machine resumes in Later.
INSTANTIATE_TEST_SUITE_P(Cases, StateMachineRestart,
                         ::testing::Values(RestartCase{true, "Start", true}, RestartCase{false, "Later", false}));

TEST(StateMachine, SetStateSwitchesAndUnknownNamesAreLogged) {
    escape::RunContext context;
    LogCapture log;
    StateMachine* m = LoadMachine({{"states", {{{"name", "A"}, {"actions", {Step("a")}}}, {{"name", "B"}}}}});
    context.Step();
    m->SetState("A");  // the same state is left and entered again
    EXPECT_EQ(Steps().back(), "a.enter");
    EXPECT_EQ(Steps()[Steps().size() - 2], "a.exit");
    // An unknown name is logged and the current state stays active.
    m->SetState("Missing");
    EXPECT_EQ(m->ActiveStateName(), "A");
    EXPECT_TRUE(log.Contains("no state \"Missing\""));
    m->SetState("B");
    EXPECT_EQ(m->ActiveStateName(), "B");
}

TEST(StateMachine, EndlessHandOverStopsWithAnError) {
    escape::RunContext context;
    LogCapture log;
    // Both states are empty and finish at once, so each hands over to the other within a single
    // Step. Only the machine's own limit ends the loop.
    StateMachine* m = LoadMachine({{"states",
                                    {{{"name", "Ping"}, {"transitions", {{{"event", "FINISHED"}, {"to", "Pong"}}}}},
                                     {{"name", "Pong"}, {"transitions", {{{"event", "FINISHED"}, {"to", "Ping"}}}}}}}});
    context.Step();
    EXPECT_TRUE(log.Contains("too many transitions"));
    // The test leaves open whether Ping or Pong is active at the end, but the machine must not be
    // left without a state.
    EXPECT_FALSE(m->ActiveStateName().empty());
}

TEST(StateMachine, DeactivatingItsOwnObjectFromAnActionStopsTheState) {
    escape::RunContext context;
    // ActivateObject without a gameObject acts on the machine's own object, so the machine is
    // switched off while it is still entering A. It writes nothing to Steps(), which is why only
    // the entries of "after" are expected.
    StateMachine* m = LoadMachine(
        {{"states", {{{"name", "A"}, {"actions", {{{"class", "ActivateObject"}, {"activate", false}}, Step("after")}}}}}});
    context.Step();
    EXPECT_FALSE(m->Owner()->ActiveSelf());
    const std::vector<std::string> expected = {"after.init", "after.exit"};
    EXPECT_EQ(Steps(), expected);  // the later action never entered, and the state was left
    EXPECT_EQ(m->ActiveStateName(), "");
}

// A faulty machine description and a piece of the error it must cause. The class is left out of
// the fields and added by the test.
struct BadMachine {
    const char* name;
    json fields;
    const char* fragment;
};

class StateMachineBadData : public ::testing::TestWithParam<BadMachine> {};

TEST_P(StateMachineBadData, IsRefusedWithThePlace) {
    escape::RunContext context;
    // This test calls LoadSceneDocument itself to get at the result and its error text, so it also
    // registers the types itself.
    fsmtest::RegisterTestTypes();
    json component = GetParam().fields;
    component["class"] = "StateMachine";
    LoadResult result = LoadSceneDocument(json{{"objects", {{{"name", "Box"}, {"components", {component}}}}}},
                                          "bad.json", context.Scenes().Active().handle);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(GetParam().fragment), std::string::npos) << result.error;
    // A refused document must leave nothing behind, not even the Box whose component was at fault.
    EXPECT_EQ(context.Objects().ObjectCount(), 0u);
}

// The fragments pin down the place, counted from zero, or the offending name. Camera is a known
// class but no action, so it gets another message than the unknown "Nope". A misspelt field such
// as "tme" is an error and not skipped, and a missing object is already reported on loading, not
// when the action runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateMachineBadData,
    ::testing::Values(
        BadMachine{"UnknownAction", {{"states", {{{"name", "A"}, {"actions", {{{"class", "Nope"}}}}}}}},
                   "states[0].actions[0]: the action class \"Nope\" is not registered"},
        BadMachine{"ComponentIsNoAction", {{"states", {{{"name", "A"}, {"actions", {{{"class", "Camera"}}}}}}}},
                   "is not an action"},
        BadMachine{"UnknownField",
                   {{"states", {{{"name", "A"}, {"actions", {{{"class", "Wait"}, {"tme", 1}}}}}}}},
                   "\"Wait\" has no field \"tme\""},
        BadMachine{"WrongParamKind",
                   {{"states", {{{"name", "A"}, {"actions", {{{"class", "Wait"}, {"time", "soon"}}}}}}}},
                   "states[0].actions[0].time"},
        BadMachine{"StateWithoutName", {{"states", {{{"actions", json::array()}}}}}, "a state needs"},
        BadMachine{"BadTransition", {{"states", {{{"name", "A"}, {"transitions", {{{"event", "X"}}}}}}}},
                   "a transition needs"},
        BadMachine{"BadVariableType", {{"variables", {{{"name", "v"}, {"type", "double"}}}}},
                   "unknown variable type \"double\""},
        BadMachine{"DuplicateVariable",
                   {{"variables", {{{"name", "v"}, {"type", "int"}}, {{"name", "v"}, {"type", "int"}}}}},
                   "declared twice"},
        BadMachine{"MissingObject",
                   {{"states",
                     {{{"name", "A"},
                       {"actions", {{{"class", "ActivateObject"}, {"gameObject", {{"object", "Nowhere"}}}}}}}}}},
                   "no object at path \"Nowhere\""},
        BadMachine{"BadEventTarget",
                   {{"states",
                     {{{"name", "A"},
                       {"actions", {{{"class", "SendEvent"}, {"eventTarget", "everyone"}}}}}}}},
                   "unknown event target \"everyone\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the machine's restartOnEnable setting.
class StateMachineDestroyed : public ::testing::TestWithParam<bool> {};

// Leaving the state on destruction lets actions take back what they
// registered on other objects, whether or not the machine was paused.
TEST_P(StateMachineDestroyed, LeavesItsActiveStateOnce) {
    escape::RunContext context;
    const bool restartOnEnable = GetParam();
    StateMachine* m = LoadMachine({{"restartOnEnable", restartOnEnable}, {"states", {{{"name", "A"}, {"actions", {Step("a")}}}}}});
    ASSERT_NE(m, nullptr);
    context.Step();
    SceneObject* box = m->Owner();
    // With restartOnEnable true the exit already happens here; with false the state is kept and
    // left on destruction. The expected list is the same for both and holds a.exit once, so
    // destruction must not leave a state a second time.
    box->SetActive(false);  // a paused machine keeps its state
    context.Objects().Destroy(box);
    // Gives the destruction a frame to be carried out. From here on the test reads only Steps(),
    // because box and m may no longer be used.
    context.Step();
    const std::vector<std::string> expected = {"a.init", "a.enter", "a.update", "a.exit"};
    EXPECT_EQ(Steps(), expected);
}

INSTANTIATE_TEST_SUITE_P(RestartOnEnable, StateMachineDestroyed, ::testing::Bool());


namespace {

// A machine of three states in a ring; entering any of them broadcasts "GO",
// and "GO" moves every machine on to its next state.
json BroadcastRing(const std::string& name) {
    // The modulo closes the ring: S0 leads to S1, S1 to S2, and S2, with (2 + 1) % 3 = 0, back to
    // S0.
    json states = json::array();
    for (int i = 0; i < 3; ++i) {
        states.push_back({{"name", "S" + std::to_string(i)},
                          {"actions", {{{"class", "SendEvent"}, {"eventTarget", "broadcast"}, {"sendEvent", "GO"}}}},
                          {"transitions", {{{"event", "GO"}, {"to", "S" + std::to_string((i + 1) % 3)}}}}});
    }
    return {{"name", name}, {"components", {{{"class", "StateMachine"}, {"states", states}}}}};
}

// Picks out the texts logged at warning level, in order, so that a test can count them without
// errors or other lines getting in.
std::vector<std::string> Warnings(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& line : log.Lines()) {
        if (line.level == LogLevel::Warning) out.push_back(line.text);
    }
    return out;
}

}  // namespace

// Machines that wake each other start fresh loops inside one another, so the
// limit of one loop multiplies; the run's machines share a budget per frame
// instead, and what is left waits for the next frame.
TEST(StateMachineFrameBudget, MachinesBroadcastingToEachOtherEndTheFrameAndGoOnLater) {
    escape::RunContext context;
    LogCapture log;
    auto roots = fsmtest::LoadObjects(json::array({BroadcastRing("M0"), BroadcastRing("M1"), BroadcastRing("M2")}));
    ASSERT_EQ(roots.size(), 3u);
    std::vector<StateMachine*> machines;
    std::map<StateMachine*, std::set<uint64_t>> enteredIn;  // the frames in which each machine entered a state
    for (SceneObject* root : roots) {
        StateMachine* m = root->GetComponent<StateMachine>();
        machines.push_back(m);
        // Connected before the first Step, so that the states entered in the first frame are
        // recorded too.
        m->onStateEntered.Connect(
            [&](StateMachine* who, const std::string&) { enteredIn[who].insert(context.Frames().FrameCount()); });
    }
    context.Step();  // never ended before
    constexpr uint64_t kLaterFrames = 6;
    for (uint64_t i = 0; i < kLaterFrames; ++i) context.Step();
    for (StateMachine* m : machines) {
        const auto& frames = enteredIn[m];
        // Frame 1 is the Step above, so a higher number means the machine moved on afterwards. One
        // later frame is enough, because the test does not fix how the budget is divided among the
        // machines.
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](uint64_t f) { return f > 1; }))
            << m->Owner()->Name() << " stopped moving after the first frame";
    }
    const std::vector<std::string> warnings = Warnings(log);
    // Seven frames have run, yet the warning comes once and names all three machines.
    ASSERT_EQ(warnings.size(), 1u);  // once for the whole run of such frames
    for (const char* name : {"M0 : FSM", "M1 : FSM", "M2 : FSM"})
        EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
}

// Past the frame's budget, events wait and arrive on the next frame, in the
// order they were sent.
TEST(StateMachineFrameBudget, EventsPastTheBudgetArriveNextFrameInOrder) {
    escape::RunContext context;
    LogCapture log;
    // Busy consumes its ticks and so stays in A, using up steps. Recorder only logs what reaches
    // it, which shows that one machine's work can hold up another's events.
    auto roots = fsmtest::LoadObjects(json::array(
        {{{"name", "Busy"},
          {"components", {{{"class", "StateMachine"}, {"states", {{{"name", "A"}, {"actions", {Step("busy", {{"consume", "TICK"}})}}}}}}}}},
         {{"name", "Recorder"},
          {"components", {{{"class", "StateMachine"}, {"states", {{{"name", "A"}, {"actions", {Step("rec")}}}}}}}}}}));
    ASSERT_EQ(roots.size(), 2u);
    StateMachine* busy = roots[0]->GetComponent<StateMachine>();
    StateMachine* recorder = roots[1]->GetComponent<StateMachine>();
    context.Step();
    // Every event handled is a step; this frame's budget runs out on the way.
    for (int i = 0; i < StateMachine::kMaxStepsPerFrame; ++i) busy->SendEvent("TICK");
    for (const char* e : {"ONE", "TWO", "THREE"}) recorder->SendEvent(e);
    auto recorded = [] {
        std::vector<std::string> out;
        for (auto& s : Steps()) {
            // A rfind that starts at position 0 tests for a prefix. "rec.event:" has 10
            // characters, so "rec.event:ONE" becomes "ONE".
            if (s.rfind("rec.event:", 0) == 0) out.push_back(s.substr(10));
        }
        return out;
    };
    auto ticks = [] { return std::count(Steps().begin(), Steps().end(), "busy.event:TICK"); };
    EXPECT_TRUE(recorded().empty());
    EXPECT_LT(ticks(), StateMachine::kMaxStepsPerFrame);
    // Running out of budget is not reported at this point; the warning is expected only after the
    // next Step.
    EXPECT_TRUE(Warnings(log).empty());
    context.Step();
    EXPECT_EQ(recorded(), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    // The ticks left over were handled under the new frame's budget. An exact match shows that
    // none was lost or delivered twice.
    EXPECT_EQ(ticks(), StateMachine::kMaxStepsPerFrame);
    const std::vector<std::string> warnings = Warnings(log);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Recorder : FSM"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Busy : FSM"), std::string::npos) << warnings[0];
}
