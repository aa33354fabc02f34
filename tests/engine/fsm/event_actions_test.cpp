/*
 * Checks where and when events sent by state-machine actions arrive. Each test loads machines from
 * JSON, steps the run frame by frame and reads the outcome from the active state's name. The first
 * step enters the start state and runs its actions, so delays are counted in the steps after it.
 * Tests for dropped events give the later state a transition on the same event, so that a late
 * arrival would show.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"
#include "fsm_test_support.h"

using namespace escape;
using nlohmann::json;

namespace {
// A listener machine: "PING" takes it from Wait to Got.
json Listener(const std::string& name, const std::string& fsmName = "FSM") {
    // Got has no transitions, so a machine that has received PING stays there and the state's name
    // is a lasting record of it.
    return {{"name", name},
            {"components",
             {{{"class", "StateMachine"},
               {"fsmName", fsmName},
               {"states",
                {{{"name", "Wait"}, {"transitions", {{{"event", "PING"}, {"to", "Got"}}}}}, {{"name", "Got"}}}}}}}};
}
}  // namespace

struct TargetCase {
    const char* name;
    json target;
    // Expected states of: Sender, Near, Far (FSM), Far (Other).
    std::vector<std::string> expected;
};

class EventTargets : public ::testing::TestWithParam<TargetCase> {};

// The sender is itself a listener, which lets the cases show whether it received its own event.
// Far carries two machines, which separates targeting an object from targeting one machine on it.
TEST_P(EventTargets, ReachTheNamedMachines) {
    escape::RunContext context;
    json sender = Listener("Sender");
    sender["components"][0]["states"][0]["actions"] = {
        {{"class", "SendEvent"}, {"eventTarget", GetParam().target}, {"sendEvent", "PING"}}};
    json far = Listener("Far");
    // A second Listener is built just for its component; its empty object name is thrown away. Far
    // then has the machines "FSM" and "Other", in that order.
    far["components"].push_back(Listener("", "Other")["components"][0]);
    auto roots = fsmtest::LoadObjects(json::array({sender, Listener("Near"), far}));
    ASSERT_EQ(roots.size(), 3u);
    // One step is enough: the machines start, the sender enters Wait and PING is delivered, all
    // within it.
    context.Step();
    std::vector<std::string> got = {roots[0]->GetComponent<StateMachine>()->ActiveStateName(),
                                    roots[1]->GetComponent<StateMachine>()->ActiveStateName(),
                                    StateMachine::FindOn(roots[2], "FSM")->ActiveStateName(),
                                    StateMachine::FindOn(roots[2], "Other")->ActiveStateName()};
    EXPECT_EQ(got, GetParam().expected);
}

// An object target without fsmName reaches both of Far's machines, giving Got twice; with fsmName
// "Other" only the second one changes. A plain broadcast includes the sender, and excludeSelf
// leaves it in Wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventTargets,
    ::testing::Values(
        TargetCase{"Self", "self", {"Got", "Wait", "Wait", "Wait"}},
        TargetCase{"Broadcast", "broadcast", {"Got", "Got", "Got", "Got"}},
        TargetCase{"BroadcastExcludingSelf", {{"target", "broadcast"}, {"excludeSelf", true}}, {"Wait", "Got", "Got", "Got"}},
        TargetCase{"ObjectByPath", {{"target", "object"}, {"object", {{"object", "Near"}}}}, {"Wait", "Got", "Wait", "Wait"}},
        TargetCase{"ObjectByNameAndFsmName", {{"target", "object"}, {"objectName", "Far"}, {"fsmName", "Other"}},
                   {"Wait", "Wait", "Wait", "Got"}},
        TargetCase{"EveryMachineOnAnObject", {{"target", "object"}, {"objectName", "Far"}}, {"Wait", "Wait", "Got", "Got"}},
        TargetCase{"MachineReference", {{"target", "machine"}, {"machine", {{"object", "Near"}, {"component", "StateMachine"}}}},
                   {"Wait", "Got", "Wait", "Wait"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The target object exists, being the sender itself, so it is the machine name "Ghost" that can't
// be found.
TEST(EventTargetsMissing, MissingMachineIsLoggedWithTheActionsContext) {
    escape::RunContext context;
    LogCapture log;
    json sender = Listener("Sender");
    sender["components"][0]["states"][0]["actions"] = {
        {{"class", "SendEvent"},
         {"eventTarget", {{"target", "object"}, {"objectName", "Sender"}, {"fsmName", "Ghost"}}},
         {"sendEvent", "PING"}}};
    fsmtest::LoadObjects(json::array({sender}));
    context.Step();
    EXPECT_TRUE(log.Contains("Sender : FSM : Wait : SendEvent : Could not find FSM: Ghost"));
}

TEST(EventActions, DelayedEventArrivesAfterTheDelay) {
    escape::RunContext context;  // 60 steps a second
    StateMachine* m = fsmtest::LoadMachine(
        {{"states",
          {{{"name", "A"},
            {"actions", {{{"class", "SendEvent"}, {"eventTarget", "self"}, {"sendEvent", "GO"}, {"delay", 0.5}}}},
            {"transitions", {{{"event", "GO"}, {"to", "B"}}}}},
           {{"name", "B"}}}}});
    context.Step();
    // At 60 steps a second 0.5 s is 30 frames. After these 28 the event must still be pending; the
    // two steps that follow reach frame 30, so the test allows the arrival one frame early.
    for (int i = 0; i < 28; ++i) context.Step();
    EXPECT_EQ(m->ActiveStateName(), "A");
    context.Step();
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");
}

// The delay of 0.2 s is 12 frames, and 30 are run after leaving A. C would go to B on GO, so
// ending in C proves that the event was dropped and not merely ignored.
TEST(EventActions, DelayedEventIsDroppedWhenItsStateIsLeft) {
    escape::RunContext context;
    StateMachine* m = fsmtest::LoadMachine(
        {{"states",
          {{{"name", "A"},
            {"actions", {{{"class", "SendEvent"}, {"eventTarget", "self"}, {"sendEvent", "GO"}, {"delay", 0.2}}}},
            {"transitions", {{{"event", "GO"}, {"to", "B"}}, {{"event", "AWAY"}, {"to", "C"}}}}},
           {{"name", "B"}},
           {{"name", "C"}, {"transitions", {{{"event", "GO"}, {"to", "B"}}}}}}}});
    context.Step();
    m->SendEvent("AWAY");
    for (int i = 0; i < 30; ++i) context.Step();
    EXPECT_EQ(m->ActiveStateName(), "C");
}

TEST(EventActions, DelayedSendFromTheActionBaseIsDroppedWhenTheStateIsLeft) {
    escape::RunContext context;
    StateMachine* m = fsmtest::LoadMachine({{"states",
                                             {{{"name", "A"}, {"transitions", {{{"event", "GO"}, {"to", "B"}}, {{"event", "AWAY"}, {"to", "C"}}}}},
                                              {{"name", "B"}},
                                              {{"name", "C"}, {"transitions", {{{"event", "GO"}, {"to", "B"}}}}}}}});
    context.Step();
    // Queued while A is active, then A is left at once. The 0.1 s would be over after 6 of the 20
    // frames below, and C again has a transition on GO that would reveal it.
    m->SendEventTo(FsmEventTarget::Self(), "GO", 0.1f, nullptr);
    m->SendEvent("AWAY");
    for (int i = 0; i < 20; ++i) context.Step();
    EXPECT_EQ(m->ActiveStateName(), "C");
}

struct WaitCase {
    float seconds;
    int framesBefore;  // frames after entering that still wait
};

class WaitAction : public ::testing::TestWithParam<WaitCase> {};

// Checks both sides of the limit: A must hold for framesBefore frames and be left on the very next
// one. For 0.5 s that is 29 frames of waiting and the change on the 30th; for 1/60 s the first
// frame after entering ends the wait.
TEST_P(WaitAction, FinishesAfterItsGameTime) {
    escape::RunContext context;
    StateMachine* m = fsmtest::LoadMachine(
        {{"states",
          {{{"name", "A"},
            {"actions", {{{"class", "Wait"}, {"time", GetParam().seconds}, {"finishEvent", "DONE"}}}},
            {"transitions", {{{"event", "DONE"}, {"to", "B"}}}}},
           {{"name", "B"}}}}});
    context.Step();  // enters A
    for (int i = 0; i < GetParam().framesBefore; ++i) {
        context.Step();
        ASSERT_EQ(m->ActiveStateName(), "A") << "frame " << i;
    }
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");
}

// At 60 frames a second: 0 s finishes on entering; 0.5 s after 30 frames.
INSTANTIATE_TEST_SUITE_P(Cases, WaitAction,
                         ::testing::Values(WaitCase{0.5f, 29}, WaitCase{1.0f / 60, 0}, WaitCase{1.0f, 59}));

TEST(EventActions, WaitWithZeroTimeFinishesOnEntering) {
    escape::RunContext context;
    StateMachine* m = fsmtest::LoadMachine(
        {{"states",
          {{{"name", "A"},
            {"actions", {{{"class", "Wait"}, {"time", 0}, {"finishEvent", "DONE"}}}},
            {"transitions", {{{"event", "DONE"}, {"to", "B"}}}}},
           {{"name", "B"}}}}});
    // This single step both enters A and leaves it, so a zero wait costs no frame.
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");
}

TEST(EventActions, NextFrameEventArrivesOnTheFollowingFrame) {
    escape::RunContext context;
    StateMachine* m = fsmtest::LoadMachine({{"states",
                                             {{{"name", "A"},
                                               {"actions", {{{"class", "NextFrameEvent"}, {"sendEvent", "GO"}}}},
                                               {"transitions", {{{"event", "GO"}, {"to", "B"}}}}},
                                              {{"name", "B"}}}}});
    // Still in A after the entering step, unlike a Wait of zero time, which has already moved on
    // by then.
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "A");
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "B");
}
