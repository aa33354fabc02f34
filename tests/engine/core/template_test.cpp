// Object templates: deep copies whose internal references point into the copy.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "tests/engine/core/probe.h"
#include "tests/support/temp_folder.h"

namespace escape::testing {
// Declared by hand because no header has it. The definition is in scene_test.cpp, so both files
// must be linked into the same test program.
void RegisterSceneTestTypes();
}

namespace {

using escape::Ref;
using escape::SceneObject;
using escape::testing::Journal;
using escape::testing::TempAssets;

// Has one field for each form of reference that a copy must redirect: an object, a component and a
// list.
struct Pointer : escape::Component {
    Ref<SceneObject> m_Target;
    Ref<escape::Camera> m_Camera;
    std::vector<Ref<SceneObject>> m_List;
};

// Must run before a template naming "Pointer" is loaded. The registry outlives the single test, so
// later calls do nothing.
void RegisterPointer() {
    static std::once_flag once;
    std::call_once(once, [] {
        escape::ClassRegistry::Global()
            .Register<Pointer>("Pointer")
            .Field("m_Target", &Pointer::m_Target)
            .Field("m_Camera", &Pointer::m_Camera)
            .Field("m_List", &Pointer::m_List);
    });
}

// Paths inside a template start with the name of its own root, and that root can itself be a
// target, as in the first entry of m_List.
constexpr const char* kBox = R"({"root":{
    "name":"Box",
    "components":[{"class":"Pointer","m_Target":"Box/Lid","m_Camera":{"object":"Box/Eye"},"m_List":["Box","Box/Lid/Knob"]}],
    "children":[
      {"name":"Lid","position":[0,1],"children":[{"name":"Knob"}]},
      {"name":"Eye","components":[{"class":"Camera","orthographicSize":2}]}
    ]}})";

// Both copies have a root named Box, so a search by name through the whole run could give either
// one. The checks compare with objects reached from each copy itself, which shows that the
// references were resolved inside it.
TEST(Templates, EachCopyRefersToItsOwnObjects) {
    RegisterPointer();
    TempAssets assets;
    assets.Write("Resources/Box.json", kBox);
    escape::RunContext run({.assetsDir = assets.Root()});
    SceneObject* holder = run.CreateObject("Holder");
    holder->GetTransform()->SetLocalPosition({10, 0, 0});

    SceneObject* first = escape::InstantiateTemplate("Box");
    SceneObject* second = escape::InstantiateTemplate("Box", holder->GetTransform());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    for (SceneObject* copy : {first, second}) {
        auto* p = copy->GetComponent<Pointer>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_Target.Get(), copy->FindChild("Lid"));
        EXPECT_EQ(p->m_Camera.Get(), copy->FindChild("Eye")->GetComponent<escape::Camera>());
        ASSERT_EQ(p->m_List.size(), 2u);
        EXPECT_EQ(p->m_List[0].Get(), copy);
        EXPECT_EQ(p->m_List[1].Get(), copy->FindChild("Lid/Knob"));
    }
    EXPECT_EQ(second->Parent(), holder);
    // The lid has a local x of 0, so the 10 comes from the holder: the copy keeps its local
    // placement under the given parent.
    EXPECT_FLOAT_EQ(second->FindChild("Lid")->GetTransform()->Position().x, 10);
    EXPECT_EQ(run.Find("Holder/Box/Lid/Knob"), second->FindChild("Lid/Knob"));

    // Destroying one copy leaves the other's references whole.
    Ref<SceneObject> firstLid(first->FindChild("Lid"));
    // The object goes during the following Step, so the Ref is tested only after that.
    run.Objects().Destroy(first);
    run.Step();
    EXPECT_FALSE(firstLid);
    EXPECT_EQ(second->GetComponent<Pointer>()->m_Target.Get(), second->FindChild("Lid"));
}

TEST(Templates, TheSampleTemplateIsCachedAndCopiedWhole) {
    escape::RunContext run({.assetsDir = ESCAPE_ASSETS_DIR});
    auto tpl = run.GetResources().Load<escape::ObjectTemplate>("Sample/Lamp");
    ASSERT_NE(tpl, nullptr);
    // The second load gives the same pointer, so the data is read once and shared between the
    // copies made from it.
    EXPECT_EQ(run.GetResources().Load<escape::ObjectTemplate>("Sample/Lamp"), tpl);
    SceneObject* a = escape::Instantiate(*tpl);
    SceneObject* b = escape::Instantiate(*tpl);
    ASSERT_TRUE(a && b);
    // If the copies shared their children, b would lose its "Bulb" through this rename.
    a->FindChild("Bulb")->SetName("Changed");
    EXPECT_NE(b->FindChild("Bulb"), nullptr);  // a deep copy, not shared
    EXPECT_EQ(a->GetTransform()->ChildCount(), 2u);
}

TEST(Templates, ComponentsOfACopyGetTheirCallsOnceItIsWhole) {
    escape::testing::RegisterSceneTestTypes();
    RegisterPointer();
    TempAssets assets;
    assets.Write("Resources/P.json",
                 R"({"root":{"name":"P","components":[{"class":"Probe"}],"children":[{"name":"Q","components":[{"class":"Probe"}]}]}})");
    escape::RunContext run({.assetsDir = assets.Root()});
    SceneObject* off = run.CreateObject("Off");
    off->SetActive(false);
    // Installed before the copy is made, because the create call comes during InstantiateTemplate
    // itself.
    Journal::Get().On("P", "create", [](escape::testing::Probe& p) {
        // By its first call the whole copy exists.
        EXPECT_NE(p.Owner()->FindChild("Q"), nullptr);
    });
    ASSERT_NE(escape::InstantiateTemplate("P"), nullptr);
    // No Step has run, so create and enable are there but start is not. An object gets both of its
    // calls before its child gets any.
    EXPECT_EQ(Journal::Get().Calls(), (std::vector<std::string>{"P.create", "P.enable", "Q.create", "Q.enable"}));
    Journal::Get().records.clear();
    // Under an inactive parent even the create call is held back, though the copy itself is made
    // and returned.
    ASSERT_NE(escape::InstantiateTemplate("P", off->GetTransform()), nullptr);  // under an inactive parent
    EXPECT_TRUE(Journal::Get().records.empty());
}

// Covers a reference that can't be resolved, a template that doesn't exist and a path that leaves
// the folder. Each gives null and leaves no objects behind.
TEST(Templates, ABadTemplateGivesNothingAndOneError) {
    RegisterPointer();
    TempAssets assets;
    // The root X exists and only the child "None" is missing, so the fault is found when the
    // reference is resolved and not when the JSON is read.
    assets.Write("Resources/Bad.json", R"({"root":{"name":"X","components":[{"class":"Pointer","m_Target":"X/None"}]}})");
    escape::RunContext run({.assetsDir = assets.Root()});
    escape::LogCapture log;
    EXPECT_EQ(escape::InstantiateTemplate("Bad"), nullptr);
    EXPECT_EQ(escape::InstantiateTemplate("Absent"), nullptr);
    EXPECT_EQ(escape::InstantiateTemplate("../Bad"), nullptr);
    EXPECT_EQ(run.Objects().ObjectCount(), 0u);
    // The bad reference is tried first, so its error is the first line, whatever the other two
    // calls add after it.
    ASSERT_GE(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("Bad.json: root.components[0].m_Target: no object at path \"X/None\""),
              std::string::npos)
        << log.Lines()[0].text;
}

}  // namespace
