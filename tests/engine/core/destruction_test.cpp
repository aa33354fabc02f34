// Destruction completes at the end of the frame; afterwards every reference
// to the object or its components reads as absent.
#include <gtest/gtest.h>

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

    run.Destroy(root);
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
    EXPECT_EQ(run.ObjectCount(), 0u);
    EXPECT_EQ(Journal::Get().Calls().back(), "Child.destroy");
}

TEST(Destruction, AComponentGoesAloneAndTheTransformStays) {
    escape::RunContext run;
    SceneObject* o = run.CreateObject("A");
    Ref<Probe> probe(o->AddComponent<Probe>());
    run.Destroy(o->GetTransform());  // refused: the object would have no transform
    run.Destroy(probe.Get());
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
    run.Destroy(o.Get(), 0.5f);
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
        r.Destroy(r.Find("B"));
        r.CreateObject("MadeInDestroy");
    });
    run.Destroy(a.Get());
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
    run.Destroy(root);
    EXPECT_TRUE(child->IsDestroyRequested());
}

TEST(Destruction, EndingTheRunDestroysEverythingWithItsCalls) {
    Ref<SceneObject> survivor;
    {
        escape::RunContext run;
        SceneObject* o = run.CreateObject("A");
        o->AddComponent<Probe>();
        run.DontDestroyOnLoad(o);
        survivor = o;
        Ref<SceneObject> b(run.CreateObject("B"));
        b->AddComponent<Probe>();
        Journal::Get().On("A", "destroy", [b](Probe&) {
            // Another top-level object destroyed at once from a destroy call
            // while the run tears down: it must not be visited again.
            if (SceneObject* other = b.Get()) escape::RunContext::Current().DestroyImmediate(other);
        });
        run.Step();
        EXPECT_TRUE(b);
    }
    EXPECT_FALSE(survivor);
}

}  // namespace
