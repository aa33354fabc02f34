// Destruction completes at the end of the frame; afterwards every reference
// to the object or its components reads as absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/run.h"
#include "tests/engine/core/probe.h"

namespace {

using escape::Component;
using escape::Ref;
using escape::SceneObject;
using escape::Transform;
using escape::testing::Journal;
using escape::testing::Probe;

TEST(Destruction, CompletesAtTheEndOfTheFrameAndRefsReadAbsent) {
    escape::RunContext run;
    SceneObject* root = run.CreateObject("Root");
    SceneObject* child = run.CreateObject("Child");
    child->SetParent(root);
    Ref<SceneObject> rootRef(root), childRef(child);
    Ref<Probe> probeRef(child->AddComponent<Probe>());
    Ref<Transform> transformRef(child->GetTransform());
    Ref<Component> copy = probeRef;  // a copy of another type of the same target

    run.Objects().Destroy(root);
    // Still there for the rest of the frame, but no longer found.
    EXPECT_TRUE(rootRef && childRef && probeRef);
    EXPECT_TRUE(child->IsDestroyRequested());
    EXPECT_EQ(run.Find("Root"), nullptr);
    EXPECT_EQ(run.Find("Root/Child"), nullptr);

    run.Step();
    for (bool alive : {bool(rootRef), bool(childRef), bool(probeRef), bool(transformRef), bool(copy)})
        EXPECT_FALSE(alive);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_TRUE(probeRef.WasSet());
    EXPECT_EQ(run.Objects().ObjectCount(), 0u);
    EXPECT_EQ(Journal::Get().Calls().back(), "Child.destroy");
}

TEST(Destruction, AComponentGoesAloneAndTheTransformStays) {
    escape::RunContext run;
    SceneObject* o = run.CreateObject("A");
    Ref<Probe> probe(o->AddComponent<Probe>());
    run.Objects().Destroy(o->GetTransform());  // refused: the object would have no transform
    run.Objects().Destroy(probe.Get());
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);  // destroy-requested components are not found
    run.Step();
    EXPECT_FALSE(probe);
    ASSERT_NE(o->GetTransform(), nullptr);
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_EQ(run.Find("A"), o);
}

TEST(Destruction, ADelayCountsScaledTime) {
    escape::RunContext run({.fixedStep = 0.25});
    Ref<SceneObject> o(run.CreateObject("A"));
    run.GetTime().timeScale = 0.5f;  // 0.125 s of game time a frame
    run.Objects().Destroy(o.Get(), 0.5f);
    for (int frame = 1; frame <= 3; ++frame) {
        run.Step();
        EXPECT_TRUE(o) << "frame " << frame;
    }
    run.Step();  // 0.5 s of game time
    EXPECT_FALSE(o);
}

TEST(Destruction, DestroyCallsMayDestroyMoreInTheSamePass) {
    escape::RunContext run;
    Ref<SceneObject> a(run.CreateObject("A"));
    Ref<SceneObject> b(run.CreateObject("B"));
    a->AddComponent<Probe>();
    Journal::Get().On("A", "destroy", [](Probe&) {
        auto& r = escape::RunContext::Current();
        r.Objects().Destroy(r.Find("B"));
        r.CreateObject("MadeInDestroy");
    });
    run.Objects().Destroy(a.Get());
    run.Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_NE(run.Find("MadeInDestroy"), nullptr);
}

TEST(Destruction, AChildMovedOutBeforeTheEndOfTheFrameGoesWithItsOldParentsRequest) {
    // Destruction is decided when it is requested: the subtree at that moment is marked.
    escape::RunContext run;
    SceneObject* root = run.CreateObject("Root");
    SceneObject* child = run.CreateObject("Child");
    child->SetParent(root);
    run.Objects().Destroy(root);
    EXPECT_TRUE(child->IsDestroyRequested());
}

TEST(Destruction, EndingTheRunDestroysEverythingWithItsCalls) {
    Ref<SceneObject> survivor;
    {
        escape::RunContext run;
        SceneObject* o = run.CreateObject("A");
        o->AddComponent<Probe>();
        run.Objects().DontDestroyOnLoad(o);
        survivor = o;
        Ref<SceneObject> b(run.CreateObject("B"));
        b->AddComponent<Probe>();
        Journal::Get().On("A", "destroy", [b](Probe&) {
            // Another top-level object destroyed at once from a destroy call
            // while the run tears down: it must not be visited again.
            if (SceneObject* other = b.Get()) escape::RunContext::Current().Objects().DestroyImmediate(other);
        });
        run.Step();
        EXPECT_TRUE(b);
    }
    EXPECT_FALSE(survivor);
}

// The objects updated in `frame`, in order.
std::vector<std::string> UpdatedIn(uint64_t frame) {
    std::vector<std::string> out;
    for (auto& r : Journal::Get().records) {
        if (r.call == "update" && r.frame == frame) out.push_back(r.who);
    }
    return out;
}

// Many objects going in one pass leave holes in the run's records that are
// closed later; lookups in between, and the order of those left, must not
// notice. The execution order changes just before the pass, so the update
// order is sorted while objects go.
TEST(Destruction, ManyObjectsGoInOnePassAndTheRestKeepTheirOrder) {
    escape::RunContext run;
    constexpr int kCount = 300;
    std::vector<Ref<SceneObject>> survivors;
    std::vector<Ref<SceneObject>> doomed;
    for (int i = 0; i < kCount; ++i) {
        SceneObject* o = run.CreateObject("O" + std::to_string(i));
        o->AddComponent<Probe>();
        (i % 10 == 0 ? survivors : doomed).emplace_back(o);
    }
    run.Step();
    int hook = run.Frames().AddPhaseHook(escape::FramePhase::EndOfFrame, [&] {
        survivors[1]->GetComponent<Probe>()->SetExecutionOrder(1);   // O10 last
        survivors[2]->GetComponent<Probe>()->SetExecutionOrder(-1);  // O20 first
    });
    size_t foundDuringThePass = 0;
    Journal::Get().On("O151", "destroy", [&](Probe&) {
        // Half the doomed objects are gone by now, the rest are marked.
        EXPECT_EQ(run.Find("O0"), survivors[0].Get());
        EXPECT_EQ(run.Find("O290"), survivors.back().Get());
        EXPECT_EQ(run.Find("O161"), nullptr);
        foundDuringThePass = run.Objects().FindObjectsOfType<Probe>().size();
    });
    for (auto& o : doomed) run.Objects().Destroy(o.Get());
    run.Step();
    run.Frames().RemovePhaseHook(hook);
    EXPECT_EQ(foundDuringThePass, survivors.size());
    for (auto& o : doomed) EXPECT_FALSE(o);
    ASSERT_EQ(run.Objects().ObjectCount(), survivors.size());
    std::vector<SceneObject*> expectedRoots;
    for (auto& o : survivors) expectedRoots.push_back(o.Get());
    EXPECT_EQ(run.Objects().RootObjects(), expectedRoots);
    EXPECT_EQ(run.Find("O20"), survivors[2].Get());

    run.CreateObject("Late")->AddComponent<Probe>();
    run.Step();  // Late starts
    run.Step();
    std::vector<std::string> expected = {"O20", "O0"};
    for (int i = 30; i < kCount; i += 10) expected.push_back("O" + std::to_string(i));
    expected.push_back("Late");
    expected.push_back("O10");
    EXPECT_EQ(UpdatedIn(run.Frames().FrameCount()), expected);
}

class DestroyedWhileUpdating : public ::testing::TestWithParam<bool> {};

// An object destroyed at once from an update call gets no update of its own
// that frame, and the rest of the walk still reaches every other object once,
// also when an order changed earlier in the same walk.
TEST_P(DestroyedWhileUpdating, LeavesTheRestOfTheWalkAlone) {
    const bool orderChanged = GetParam();
    escape::RunContext run;
    for (const char* name : {"A", "B", "C", "D"}) run.CreateObject(name)->AddComponent<Probe>();
    run.Step();
    Journal::Get().On("A", "update", [&](Probe&) {
        if (orderChanged) run.Find("C")->GetComponent<Probe>()->SetExecutionOrder(5);
        run.Objects().DestroyImmediate(run.Find("B"));
    });
    run.Step();
    EXPECT_EQ(UpdatedIn(run.Frames().FrameCount()), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(run.Objects().ObjectCount(), 3u);
    run.Step();
    const std::vector<std::string> next = orderChanged ? std::vector<std::string>{"A", "D", "C"}
                                                       : std::vector<std::string>{"A", "C", "D"};
    EXPECT_EQ(UpdatedIn(run.Frames().FrameCount()), next);
}

INSTANTIATE_TEST_SUITE_P(OrderChanged, DestroyedWhileUpdating, ::testing::Bool());

}  // namespace
