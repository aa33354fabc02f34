// An object's keeper takes it back instead of its destruction (Destroy, at
// once or delayed); the other ways an object goes destroy it as always. A kept
// object renewed is drawn, found and started as the newest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object_keeper.h"
#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "tests/engine/core/probe.h"

namespace {

using escape::Component;
using escape::Ref;
using escape::SceneObject;
using escape::testing::Journal;
using escape::testing::Probe;

// A minimal keeper: it switches the object off, takes it out of its parent and remembers it,
// leaving object and children alive.
class Keeper : public Component, public escape::IObjectKeeper {
public:
    // An entry is added on every call of Keep, so an object taken back twice is listed twice. The
    // tests count calls by this size.
    std::vector<Ref<SceneObject>> kept;
    void Keep(SceneObject& object) override {
        // Switching the object off disables the components below it too, which is where the
        // "Child.disable" checked in the test comes from.
        object.SetActive(false);
        // Without this the copy would stay among its parent's children, and the test wants that
        // count back at zero.
        object.GetTransform()->SetParent(nullptr, false);
        kept.emplace_back(&object);
    }
};

struct KeepCase {
    const char* name;
    // Ends the copy in one particular way. `keeper` is here the object that carries the Keeper
    // component, so that a case can destroy it.
    std::function<void(escape::RunContext&, SceneObject* copy, SceneObject* keeper, SceneObject* parent)> end;
    bool kept;
};

class KeeperTest : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeeperTest, TakesBackWhatDestroyWouldFree) {
    escape::RunContext run;
    SceneObject* holder = run.CreateObject("Holder");
    auto* keeper = holder->AddComponent<Keeper>();
    SceneObject* parent = run.CreateObject("Parent");
    SceneObject* copy = run.CreateObject("Copy");
    copy->SetParent(parent, false);
    SceneObject* child = run.CreateObject("Child");
    child->SetParent(copy, false);
    child->AddComponent<Probe>();
    copy->SetKeeper(keeper);
    // These tell whether the objects still live, since a Ref tests false once its object is
    // destroyed. The plain pointers cannot show that and may not be used after a destruction.
    Ref<SceneObject> ref(copy), childRef(child);
    // A full frame first, so the copy and its child are running before the case ends them.
    run.Step();

    GetParam().end(run, copy, holder, parent);
    // Forty frames reach the longest delay, 0.5 seconds, if a frame lasts at least 0.0125 seconds.
    for (int i = 0; i < 40; ++i) run.Step();  // past a delay of half a second

    if (!GetParam().kept) {
        EXPECT_FALSE(ref);
        // The child shares the fate of the copy, though it has no keeper set itself.
        EXPECT_FALSE(childRef);
        return;
    }
    ASSERT_TRUE(ref && childRef);
    // Exactly one call of Keep, also in DestroyTwiceOnceDelayed, where a delayed and a plain
    // request both name the copy.
    ASSERT_EQ(keeper->kept.size(), 1u);
    EXPECT_EQ(keeper->kept[0].Get(), copy);
    // The request has to be cleared on the copy and below it, or the object could not be used and
    // destroyed again.
    EXPECT_FALSE(copy->IsDestroyRequested());
    EXPECT_FALSE(child->IsDestroyRequested());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 0u);
    // Disabled, never destroyed.
    const auto calls = Journal::Get().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Child.disable"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Child.destroy"), calls.end());
    // Alive again: a later destruction is taken back too.
    copy->SetActive(true);
    // The keeper stays set after the first return, so this request brings a second call of Keep
    // and a second entry for the same object.
    run.Objects().Destroy(copy);
    run.Step();
    EXPECT_TRUE(ref);
    EXPECT_EQ(keeper->kept.size(), 2u);
}

// The keeper only steps in for a Destroy of the object itself while the keeper lives. Immediate
// destruction, a scene load, a parent destroyed in the same frame, and a keeper gone or going in
// that frame all free the copy.
INSTANTIATE_TEST_SUITE_P(
    Ends, KeeperTest,
    ::testing::Values(
        KeepCase{"Destroy", [](auto& run, SceneObject* copy, SceneObject*, SceneObject*) { run.Objects().Destroy(copy); }, true},
        KeepCase{"DelayedDestroy", [](auto& run, SceneObject* copy, SceneObject*, SceneObject*) { run.Objects().Destroy(copy, 0.5f); }, true},
        KeepCase{"DestroyTwiceOnceDelayed",
                 [](auto& run, SceneObject* copy, SceneObject*, SceneObject*) {
                     // The later, plain request takes effect first. The delayed one must not hand
                     // the kept object over again when its 0.2 seconds are up.
                     run.Objects().Destroy(copy, 0.2f);
                     run.Objects().Destroy(copy);
                 },
                 true},
        KeepCase{"DestroyImmediate", [](auto& run, SceneObject* copy, SceneObject*, SceneObject*) { run.Objects().DestroyImmediate(copy); }, false},
        KeepCase{"KeeperGoesFirst",
                 [](auto& run, SceneObject* copy, SceneObject* keeper, SceneObject*) {
                     run.Objects().DestroyImmediate(keeper);
                     run.Objects().Destroy(copy);
                 },
                 false},
        KeepCase{"KeeperGoesInTheSameFrame",
                 [](auto& run, SceneObject* copy, SceneObject* keeper, SceneObject*) {
                     // Both requests are open when the frame runs, so a keeper about to go must
                     // not take anything back.
                     run.Objects().Destroy(keeper);
                     run.Objects().Destroy(copy);
                 },
                 false},
        KeepCase{"WithItsParent",
                 [](auto& run, SceneObject* copy, SceneObject*, SceneObject* parent) {
                     // Requested before its parent, yet the copy goes with the parent and is not
                     // kept.
                     run.Objects().Destroy(copy);
                     run.Objects().Destroy(parent);
                 },
                 false},
        KeepCase{"SceneLoad", [](auto& run, SceneObject*, SceneObject*, SceneObject*) { run.Objects().DestroyAllButPersistent(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Renew, AnObjectRenewedIsTheNewestAndStartsAgain) {
    escape::RunContext run;
    SceneObject* old = run.CreateObject("Old");
    old->AddComponent<Probe>();
    SceneObject* child = run.CreateObject("Child");
    child->SetParent(old, false);
    child->AddComponent<Probe>();
    SceneObject* later = run.CreateObject("Later");
    later->AddComponent<Probe>();
    run.Step();
    // The names in the order the search finds them, each followed by a space, hence the space that
    // ends the expected texts.
    auto order = [&] {
        std::string names;
        for (Probe* p : run.Objects().FindObjectsOfType<Probe>()) names += p->Owner()->Name() + " ";
        return names;
    };
    EXPECT_EQ(order(), "Old Child Later ");

    // The object moves behind Later and takes its child along, keeping their own order: "Old Child
    // Later" becomes "Later Old Child".
    run.Objects().Renew(old);
    EXPECT_EQ(order(), "Later Old Child ");
    // Drops the first frame's calls, so that only what follows the renewal is compared.
    Journal::Get().records.clear();
    run.Step();
    // Started again before the frame's updates, then updated after the older one.
    EXPECT_EQ(Journal::Get().Calls(),
              (std::vector<std::string>{"Old.start", "Child.start", "Later.update", "Old.update", "Child.update",
                                        "Later.late", "Old.late", "Child.late"}));
}

}  // namespace
