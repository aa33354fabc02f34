// The order of lifecycle calls and what each call sees, including objects
// created, destroyed, activated or deactivated from inside a callback.
#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "tests/engine/core/probe.h"

namespace {

using escape::SceneObject;
using escape::testing::CallRecord;
using escape::testing::Journal;
using escape::testing::Probe;

// The parent is set before the Probe is added, because on an active object AddComponent makes the
// create and enable calls at once and they should come with the object already in its place.
SceneObject* MakeProbed(escape::RunContext& run, const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = run.CreateObject(name);
    if (parent) o->SetParent(parent);
    o->AddComponent<Probe>();
    return o;
}

// Writes each record as name, call and frame, such as "A.start@1", for tests where the frame
// matters as well as the order.
std::vector<std::string> CallsAt(const Journal& j) {
    std::vector<std::string> out;
    for (auto& r : j.records) out.push_back(r.who + "." + r.call + "@" + std::to_string(r.frame));
    return out;
}

TEST(Lifecycle, WhatEachCallSeesOverAnObjectsLife) {
    escape::RunContext run;
    SceneObject* a = MakeProbed(run, "A");
    run.Step();
    run.Step();
    // Off and on again between two frames: both calls come at once and still count as frame 2.
    a->SetActive(false);
    a->SetActive(true);
    a->GetComponent<Probe>()->SetEnabled(false);
    run.Step();  // a disabled component gets no frame calls
    a->GetComponent<Probe>()->SetEnabled(true);
    // Only a request: the object is still there on the next line, and disable and destroy come in
    // frame 4.
    run.Objects().Destroy(a);
    EXPECT_TRUE(a->IsDestroyRequested());
    run.Step();

    // Start appears once, however often A is enabled again. Frame 3 leaves nothing because the
    // component was disabled, and frame 4 has no update or late although it was enabled again,
    // because the destruction was already requested.
    const std::vector<CallRecord> expected = {
        {"A", "create", 0, true},   {"A", "enable", 0, true},   {"A", "start", 1, true},
        {"A", "update", 1, true},   {"A", "late", 1, true},     {"A", "update", 2, true},
        {"A", "late", 2, true},     {"A", "disable", 2, false}, {"A", "enable", 2, true},
        {"A", "disable", 2, false}, {"A", "enable", 3, true},   {"A", "disable", 4, false},
        {"A", "destroy", 4, false},
    };
    EXPECT_EQ(Journal::Get().records, expected);
}

TEST(Lifecycle, ParentsAndChildrenFollowTheHierarchy) {
    escape::RunContext run;
    SceneObject* parent = MakeProbed(run, "P");
    SceneObject* child = MakeProbed(run, "C", parent);
    SceneObject* hidden = MakeProbed(run, "H", parent);
    hidden->SetActive(false);
    // Drops the calls of the set-up, including the disable of H, so that only the changes below
    // are compared.
    Journal::Get().records.clear();

    parent->SetActive(false);  // C and P go; H was already off and hears nothing
    parent->SetActive(true);
    // The parent comes before its child both on the way off and on the way back.
    EXPECT_EQ(Journal::Get().Calls(),
              (std::vector<std::string>{"P.disable", "C.disable", "P.enable", "C.enable"}));

    Journal::Get().records.clear();
    hidden->SetParent(nullptr);  // leaves an active parent while inactive itself: no calls
    child->SetParent(hidden);    // moves under an inactive object: disabled
    EXPECT_EQ(Journal::Get().Calls(), (std::vector<std::string>{"C.disable"}));
}

TEST(Lifecycle, InactiveObjectsAreNotCreatedUntilActivated) {
    escape::RunContext run;
    SceneObject* o = run.CreateObject("A");
    o->SetActive(false);
    // On an inactive object the component is added without any call; create waits for the
    // activation.
    o->AddComponent<Probe>();
    run.Step();
    EXPECT_TRUE(Journal::Get().records.empty());
    o->SetActive(true);
    run.Step();
    // Activation makes create and enable at once, still in frame 1, while start waits for the next
    // step.
    EXPECT_EQ(CallsAt(Journal::Get()), (std::vector<std::string>{"A.create@1", "A.enable@1", "A.start@2",
                                                                  "A.update@2", "A.late@2"}));
}

TEST(Lifecycle, ExecutionOrderPutsLaterComponentsLater) {
    escape::RunContext run;
    SceneObject* last = MakeProbed(run, "Last");
    MakeProbed(run, "First");
    MakeProbed(run, "Second");
    // Given after all three exist, so the list has to be ordered anew. First and Second keep the
    // default order and run in the order they were made.
    last->GetComponent<Probe>()->SetExecutionOrder(100);
    // Lets the start calls pass, so that the next step shows only update and late.
    run.Step();
    Journal::Get().records.clear();
    run.Step();
    EXPECT_EQ(Journal::Get().Calls(), (std::vector<std::string>{"First.update", "Second.update", "Last.update",
                                                                "First.late", "Second.late", "Last.late"}));
}

TEST(Lifecycle, ALateOrderStaysLastWhenComponentsComeAfterIt) {
    escape::RunContext run;
    SceneObject* host = run.CreateObject("Host");
    host->AddComponent<Probe>()->SetExecutionOrder(1000);
    // This step runs the list with Host in it, so Newcomer is added behind an entry that must stay
    // last.
    run.Step();
    MakeProbed(run, "Newcomer");  // made after the list was ordered
    run.Step();
    Journal::Get().records.clear();
    run.Step();
    EXPECT_EQ(Journal::Get().Calls(),
              (std::vector<std::string>{"Newcomer.update", "Host.update", "Newcomer.late", "Host.late"}));
}

TEST(Lifecycle, AComponentAddedToAnObjectBeingDestroyedGetsNoFrameCalls) {
    escape::RunContext run;
    SceneObject* o = run.CreateObject("A");
    run.Objects().Destroy(o);
    o->AddComponent<Probe>();
    run.Step();
    // Create still runs on adding the component, but it is never enabled, so there is no start and
    // no disable before the destroy.
    EXPECT_EQ(Journal::Get().Calls(), (std::vector<std::string>{"A.create", "A.destroy"}));
}

// Changes made from inside a callback, and the calls that follow in frames 1 and 2.
struct CallbackCase {
    const char* name;
    const char* who;   // the probe that acts
    const char* call;  // inside which call
    std::function<void(Probe&)> action;
    std::vector<std::string> expected;  // after the set-up calls of A and B
};

// gtest uses this to print the parameter. Without it the case would be shown as raw bytes.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class LifecycleInCallbacks : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(LifecycleInCallbacks, FollowTheWrittenOrder) {
    const CallbackCase& c = GetParam();
    escape::RunContext run;
    // Must come before the objects are made: create and enable run inside MakeProbed, and one case
    // acts in B's enable.
    Journal::Get().On(c.who, c.call, c.action);
    MakeProbed(run, "A");
    MakeProbed(run, "B");
    run.Step();
    run.Step();
    std::vector<std::string> calls = CallsAt(Journal::Get());
    // Leave out A's and B's own create and enable at frame 0.
    calls.erase(calls.begin(), calls.begin() + std::min<size_t>(calls.size(), 4));
    EXPECT_EQ(calls, c.expected);
}

// The actions below capture nothing and cannot see the test's own `run`, so they reach it as the
// current context.
escape::RunContext& R() { return escape::RunContext::Current(); }

// An object made in A's start joins the same pass and gets its start, update and late in frame 1.
// Made in A's update, it is created and enabled at once but waits for frame 2, even for late. A
// destroy request stops the target's remaining frame calls straight away, while its disable and
// destroy come after the late calls. An action runs once: frame 2 shows no second N.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleInCallbacks,
    ::testing::Values(
        CallbackCase{"ObjectCreatedInUpdateStartsNextFrame", "A", "update",
                     [](Probe&) { MakeProbed(R(), "N"); },
                     {"A.start@1", "B.start@1", "A.update@1", "N.create@1", "N.enable@1", "B.update@1", "A.late@1",
                      "B.late@1", "N.start@2", "A.update@2", "B.update@2", "N.update@2", "A.late@2", "B.late@2",
                      "N.late@2"}},
        CallbackCase{"ObjectCreatedInStartStartsInTheSamePass", "A", "start",
                     [](Probe&) { MakeProbed(R(), "N"); },
                     {"A.start@1", "N.create@1", "N.enable@1", "B.start@1", "N.start@1", "A.update@1", "B.update@1",
                      "N.update@1", "A.late@1", "B.late@1", "N.late@1", "A.update@2", "B.update@2", "N.update@2",
                      "A.late@2", "B.late@2", "N.late@2"}},
        CallbackCase{"DestroyingItselfInUpdateEndsAtTheEndOfTheFrame", "A", "update",
                     [](Probe& p) { R().Objects().Destroy(p.Owner()); },
                     {"A.start@1", "B.start@1", "A.update@1", "B.update@1", "B.late@1", "A.disable@1",
                      "A.destroy@1", "B.update@2", "B.late@2"}},
        CallbackCase{"DestroyingAnotherBeforeItsUpdateSkipsIt", "A", "update",
                     [](Probe&) { R().Objects().Destroy(R().Find("B")); },
                     {"A.start@1", "B.start@1", "A.update@1", "A.late@1", "B.disable@1", "B.destroy@1",
                      "A.update@2", "A.late@2"}},
        CallbackCase{"DeactivatingAnotherInStartSkipsItsStart", "A", "start",
                     [](Probe&) { R().Find("B")->SetActive(false); },
                     {"A.start@1", "B.disable@1", "A.update@1", "A.late@1", "A.update@2", "A.late@2"}},
        CallbackCase{"DisablingItselfInEnableLeavesItDisabled", "B", "enable",
                     [](Probe& p) { p.SetEnabled(false); },
                     // B disables itself inside its first enable and is then left out.
                     {"B.disable@0", "A.start@1", "A.update@1", "A.late@1", "A.update@2", "A.late@2"}},
        CallbackCase{"DestroyingItsComponentInLateUpdateKeepsTheObject", "B", "late",
                     [](Probe& p) { R().Objects().Destroy(&p); },
                     {"A.start@1", "B.start@1", "A.update@1", "B.update@1", "A.late@1", "B.late@1", "B.disable@1",
                      "B.destroy@1", "A.update@2", "A.late@2"}}),
    [](const ::testing::TestParamInfo<CallbackCase>& info) { return std::string(info.param.name); });

TEST(Lifecycle, DestroyingAnObjectDuringItsOwnCreateNeverEnablesIt) {
    escape::RunContext run;
    // Set before MakeProbed, since create runs inside it. The request alone keeps enable from
    // following, and the destroy then waits for the step.
    Journal::Get().On("A", "create", [](Probe& p) { R().Objects().Destroy(p.Owner()); });
    MakeProbed(run, "A");
    run.Step();
    EXPECT_EQ(CallsAt(Journal::Get()), (std::vector<std::string>{"A.create@0", "A.destroy@1"}));
}

TEST(Lifecycle, ApplicationEventsReachLiveComponentsOnly) {
    // Counts each kind of call by itself, so that the quit can be checked alone at the end.
    struct Listener : escape::Component {
        int pauses = 0, focus = 0, quits = 0;
        void OnApplicationPause(bool) override { ++pauses; }
        void OnApplicationFocus(bool) override { ++focus; }
        void OnApplicationQuit() override { ++quits; }
    };
    escape::RunContext run;
    auto* live = run.CreateObject("Live")->AddComponent<Listener>();
    auto* off = run.CreateObject("Off")->AddComponent<Listener>();
    // Disabled rather than removed: the component still exists and must hear nothing.
    off->SetEnabled(false);
    run.NotifyPause(true);
    run.NotifyFocus(false);
    run.NotifyQuit();
    // One pause, one focus and one quit make 3.
    EXPECT_EQ(live->pauses + live->focus + live->quits, 3);
    EXPECT_EQ(off->pauses + off->focus + off->quits, 0);
    // The focus change is also kept as state that can be asked for later, apart from the calls to
    // components.
    EXPECT_FALSE(run.App().isFocused);
    // The window's close and the app's end both report the quit; components hear it once.
    run.NotifyQuit();
    EXPECT_EQ(live->quits, 1);
}

}  // namespace
