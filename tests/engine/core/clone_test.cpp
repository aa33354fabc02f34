// Copies of live objects: a subtree with its components, the fields data set,
// references into the subtree pointed at the copy, and a name of its own.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/camera.h"
#include "engine/core/class_registry.h"
#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"

namespace {

using escape::Ref;
using escape::SceneObject;

// Points into its own subtree and out of it; says what its fields held when it woke.
struct Linked : escape::Component {
    Ref<SceneObject> m_Inner;
    Ref<SceneObject> m_Outer;
    Ref<escape::Camera> m_Eye;
    // Set by the scene to the item itself, a child and an outside object, so one list holds
    // references that must change and one that must not.
    std::vector<Ref<SceneObject>> m_List;
    int m_Number = 0;
    // Not registered as a field, so data never sets it; -1 means OnEnable has not run. Had the
    // copy woken before its fields were set, this would read 0 instead of 7.
    int numberWhenEnabled = -1;
    void OnEnable() override { numberWhenEnabled = m_Number; }
};

// The registry is global while the fixture is built anew for each test, so the registration is
// held to once per process.
void RegisterLinked() {
    static std::once_flag once;
    std::call_once(once, [] {
        escape::ClassRegistry::Global()
            .Register<Linked>("Linked")
            .Field("m_Inner", &Linked::m_Inner)
            .Field("m_Outer", &Linked::m_Outer)
            .Field("m_Eye", &Linked::m_Eye)
            .Field("m_List", &Linked::m_List)
            .Field("m_Number", &Linked::m_Number);
    });
}

// The inactive "Gem" and the disabled camera are there to show that a copy keeps both states
// instead of waking everything.
constexpr const char* kScene = R"({"objects": [
  {"name": "Shelf"},
  {"name": "Spawner", "children": [
    {"name": "Item", "position": [1, 2, 0], "scale": [2, 2, 1], "tag": "Loot", "components": [
      {"class": "Linked", "m_Inner": "Spawner/Item/Gem", "m_Outer": "Shelf", "m_Eye": {"object": "Spawner/Item/Eye"},
       "m_List": ["Spawner/Item", "Spawner/Item/Gem", "Shelf"], "m_Number": 7}],
     "children": [
       {"name": "Gem", "active": false},
       {"name": "Eye", "components": [{"class": "Camera", "orthographicSize": 2, "enabled": false}]}]}]}
]})";

// Builds a fresh run for each test, so copies and destroyed objects do not carry over. The types
// are registered before the load, which needs them to create the components by name.
class Clones : public ::testing::Test {
protected:
    Clones() {
        RegisterLinked();
        escape::RegisterCoreTypes();
        auto result = escape::LoadSceneDocument(nlohmann::json::parse(kScene), "Clones.json", run.Scenes().Active().handle);
        EXPECT_TRUE(result.ok) << result.error;
        run.Step();
        item = run.Find("Spawner/Item");
        spawner = run.Find("Spawner");
    }
    escape::RunContext run;
    // Found by path after the load and owned by the run. Null if the load failed.
    SceneObject* item = nullptr;
    SceneObject* spawner = nullptr;
};

TEST_F(Clones, ACopyIsNamedApartAndRefersToItsOwnObjects) {
    ASSERT_NE(item, nullptr);
    // The copy goes under the same parent as the original, so without a name of its own the two
    // would share a path.
    SceneObject* copy = escape::CloneObject(item, spawner->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Item (Copy)");
    EXPECT_NE(copy->Name(), item->Name());
    EXPECT_EQ(copy->Parent(), spawner);
    EXPECT_EQ(copy->Tag(), "Loot");
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), escape::Vec3(1, 2, 0));
    EXPECT_EQ(copy->GetTransform()->LocalScale(), escape::Vec3(2, 2, 1));

    // Looked up beneath the copy, where children keep their plain names. The checks below compare
    // addresses, which tells the copied child from the original of the same name.
    SceneObject* gem = copy->GetTransform()->Find("Gem") ? copy->GetTransform()->Find("Gem")->Owner() : nullptr;
    SceneObject* eye = copy->GetTransform()->Find("Eye") ? copy->GetTransform()->Find("Eye")->Owner() : nullptr;
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(eye, nullptr);
    EXPECT_FALSE(gem->ActiveSelf()) << "an inactive child stays inactive";
    auto* camera = eye->GetComponent<escape::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->Enabled());
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2);

    auto* linked = copy->GetComponent<Linked>();
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->m_Inner.Get(), gem) << "inside the copy: its own child";
    EXPECT_EQ(linked->m_Eye.Get(), camera) << "a component inside the copy: its own";
    EXPECT_EQ(linked->m_Outer.Get(), run.Find("Shelf")) << "outside the copy: the same object";
    ASSERT_EQ(linked->m_List.size(), 3u);
    EXPECT_EQ(linked->m_List[0].Get(), copy);
    EXPECT_EQ(linked->m_List[1].Get(), gem);
    EXPECT_EQ(linked->m_List[2].Get(), run.Find("Shelf"));
    EXPECT_EQ(linked->m_Number, 7);
    EXPECT_EQ(linked->numberWhenEnabled, 7) << "the copy wakes with its fields set";

    // The original is untouched.
    auto* original = item->GetComponent<Linked>();
    // Redirecting references must change the copy only: the source still points at its own child.
    EXPECT_EQ(original->m_Inner.Get(), item->GetTransform()->Find("Gem")->Owner());
    EXPECT_EQ(item->Name(), "Item");
}

TEST_F(Clones, CopiesOfCopiesAndOfTheGoneOne) {
    SceneObject* first = escape::CloneObject(item, spawner->GetTransform());
    SceneObject* second = escape::CloneObject(first, spawner->GetTransform());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "Item (Copy) (Copy)");
    // The first entry follows each generation: the item in the original, `first` in the first
    // copy, `second` in the copy of that.
    EXPECT_EQ(second->GetComponent<Linked>()->m_List[0].Get(), second);
    SceneObject* top = escape::CloneObject(item);  // no parent: the scene's top level
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Parent(), nullptr);
    // A null parent alone would not prove that the copy belongs to the scene, so it is also looked
    // for among the top-level objects.
    auto roots = run.Objects().RootObjects();
    EXPECT_NE(std::find(roots.begin(), roots.end(), top), roots.end());
    // Destroying only marks the object until the frame ends. No Step comes in between, so the
    // pointer is still valid in the next call, which refuses it because of the mark.
    run.Objects().Destroy(item);
    EXPECT_EQ(escape::CloneObject(item), nullptr) << "an object on its way out is not copied";
    EXPECT_EQ(escape::CloneObject(nullptr), nullptr);
}

}  // namespace
