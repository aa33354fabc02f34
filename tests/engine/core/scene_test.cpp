// Scenes loaded by name in single mode, survivors of scene loads, the
// active-scene notification, and files with bad data.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "tests/engine/core/probe.h"
#include "tests/support/temp_folder.h"

namespace {

using escape::Ref;
using escape::SceneInfo;
using escape::SceneObject;
using escape::testing::Journal;
using escape::testing::Probe;
using escape::testing::TempAssets;

// A component whose fields refer to other objects of its file.
struct Link : escape::Component {
    // A plain string in the data is a path from a top-level object, as in "A/Nowhere", and a path
    // with no object fails the whole load.
    Ref<SceneObject> m_Target;
    // The data gives {"object":"Cam"} and the field's own type picks the component, so an object
    // without a Camera is an error.
    Ref<escape::Camera> m_Camera;
    // The type alone can't choose here, so the data may add "component":"Camera" to name the class
    // wanted.
    Ref<escape::Component> m_Any;
    std::vector<Ref<SceneObject>> m_List;
    // A number for this field must be whole and fit the type: both 1.5 and 1e12 are refused.
    int m_Count = 0;
    // The data holds a resource path without its extension: "Texts/Note" finds
    // Resources/Texts/Note.txt.
    std::shared_ptr<escape::TextAsset> m_Text;
};

// The registry is global to the process while each test builds its own RunContext, so registration
// runs once however many tests ask for it. A test whose data names Probe or Link must call this
// before it loads, or the class counts as not registered. The field strings are the keys used in
// the data and the names shown in errors.
void RegisterTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = escape::ClassRegistry::Global();
        r.Register<Probe>("Probe");
        r.Register<Link>("Link")
            .Field("m_Target", &Link::m_Target)
            .Field("m_Camera", &Link::m_Camera)
            .Field("m_Any", &Link::m_Any)
            .Field("m_List", &Link::m_List)
            .Field("m_Count", &Link::m_Count)
            .Field("m_Text", &Link::m_Text);
    });
}

// Callers declare the TempAssets before the RunContext. Locals are destroyed in reverse order, so
// the run ends before its folder is removed.
escape::RunOptions With(const TempAssets& assets) {
    escape::RunOptions o;
    o.assetsDir = assets.Root();
    return o;
}

TEST(Scenes, TheSampleSceneLoadsWithItsTemplate) {
    escape::RunContext run({.assetsDir = ESCAPE_ASSETS_DIR});
    ASSERT_TRUE(run.Start("Sample"));
    run.Step();
    EXPECT_EQ(run.Scenes().Active().name, "Sample");
    EXPECT_EQ(run.Scenes().LastLoadError(), "");
    escape::Camera* cam = escape::Camera::Main();
    // The fatal form of the check ends the test here, before a null pointer is used below.
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->Name(), "Camera");
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    SceneObject* handle = run.Find("Room/Door/Handle");
    ASSERT_NE(handle, nullptr);
    EXPECT_FLOAT_EQ(handle->GetTransform()->Position().x, 2.5f);
    EXPECT_EQ(run.Find("Room/Shelf"), nullptr);  // inactive
    SceneObject* bulb = run.Find("Room/Lamp/Bulb");
    ASSERT_NE(bulb, nullptr);
    // The lamp sits at (0, 2) with a scale of 1.5; the bulb is 0.5 below it in lamp space.
    EXPECT_FLOAT_EQ(bulb->GetTransform()->Position().y, 2 - 0.75f);
    EXPECT_EQ(run.Objects().FindWithTag("Interactive"), run.Find("Room/Lamp/Switch"));
}

// Loads One, marks part of it to survive, then loads Two and checks what is left, which
// notifications came and in what order the components were called.
TEST(Scenes, SingleModeKeepsOnlyTheSurvivorsAndAnnouncesTheChange) {
    RegisterTestTypes();
    TempAssets assets;
    assets.Write("Scenes/One.json",
                 R"({"objects":[{"name":"Keeper","children":[{"name":"Kid"}]},{"name":"Gone","components":[{"class":"Probe"}]}]})");
    assets.Write("Scenes/Two.json", R"({"objects":[{"name":"New","components":[{"class":"Probe"}]}]})");
    escape::RunContext run(With(assets));
    // Each entry is a pair of names, old then new. The first load has no scene before it, so its
    // old name is empty.
    std::vector<std::pair<std::string, std::string>> changes;
    run.Scenes().activeSceneChanged.Connect(
        [&](const SceneInfo& from, const SceneInfo& to) { changes.emplace_back(from.name, to.name); });

    ASSERT_TRUE(run.Scenes().LoadScene("One"));
    run.Step();
    // A Ref turns false once its object is destroyed, so it can still be tested after the load,
    // when a raw pointer would dangle.
    Ref<SceneObject> keeper(run.Find("Keeper"));
    Ref<SceneObject> gone(run.Find("Gone"));
    ASSERT_TRUE(keeper && gone);
    run.Objects().DontDestroyOnLoad(run.Find("Keeper/Kid"));  // a child keeps its whole top-level object
    // Drops the calls from loading One, so the list checked at the end starts with the teardown
    // caused by loading Two.
    Journal::Get().records.clear();

    // This only queues the load. Until the next Step the objects of One are still alive.
    ASSERT_TRUE(run.Scenes().LoadScene("Two"));
    EXPECT_TRUE(gone);  // the load happens at the start of the next frame
    run.Step();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(keeper);
    // The path is unchanged, which shows that Kid was kept under its parent and not moved to the
    // top level.
    EXPECT_NE(run.Find("Keeper/Kid"), nullptr);
    EXPECT_NE(run.Find("New"), nullptr);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"", "One"}, {"One", "Two"}}));
    // The old scene's objects go before the new scene's come, all in the load phase.
    EXPECT_EQ(Journal::Get().Calls(),
              (std::vector<std::string>{"Gone.disable", "Gone.destroy", "New.create", "New.enable", "New.start",
                                        "New.update", "New.late"}));
}

// An object created during the teardown of One must go with that scene, and must not end up among
// the objects of Two.
TEST(Scenes, ObjectsMadeWhileTheOldSceneGoesDoNotLinger) {
    RegisterTestTypes();
    TempAssets assets;
    assets.Write("Scenes/One.json", R"({"objects":[{"name":"Gone","components":[{"class":"Probe"}]}]})");
    assets.Write("Scenes/Two.json", R"({"objects":[{"name":"New"}]})");
    escape::RunContext run(With(assets));
    ASSERT_TRUE(run.Start("One"));
    run.Step();
    // The handler runs inside the Step below, because that is where One is torn down and Gone gets
    // its destroy call.
    Journal::Get().On("Gone", "destroy", [](Probe&) { escape::RunContext::Current().CreateObject("Orphan"); });
    ASSERT_TRUE(run.Scenes().LoadScene("Two"));
    run.Step();
    EXPECT_EQ(run.Find("Orphan"), nullptr);
    // The count is checked before the index is used. A leftover Orphan would make it 2.
    ASSERT_EQ(run.Objects().RootObjects().size(), 1u);
    EXPECT_EQ(run.Objects().RootObjects()[0]->Name(), "New");
}

TEST(Scenes, NamesThatLeaveTheFolderOrDoNotExistAreRefused) {
    TempAssets assets;
    // The file exists and is valid, so "../secret" has to be refused for its path and not because
    // nothing is there.
    assets.Write("secret.json", R"({"objects":[]})");  // beside Scenes/, not in it
    escape::RunContext run(With(assets));
    escape::LogCapture log;
    for (const char* name : {"../secret", "/etc/passwd", "Missing", ""}) {
        EXPECT_FALSE(run.Scenes().LoadScene(name)) << name;
        // The error quotes the refused name. For the empty name this looks for two quotes side by
        // side.
        EXPECT_NE(run.Scenes().LastLoadError().find(std::string("\"") + name + "\""), std::string::npos) << name;
    }
    // A refused name queues nothing, so a later Step has no load to carry out.
    EXPECT_FALSE(run.Scenes().HasPendingLoad());
}

// A file with one fault: the load reports it once, with the file and the
// place, and leaves nothing of the file behind (no objects, no calls).
struct BadFile {
    // Also becomes the end of the test's name, so it must be unique and made of letters and digits
    // only.
    const char* name;
    const char* scene;      // the text of Scenes/Bad.json
    // Searched for as a substring. The file name is checked separately, so it needn't be repeated
    // here.
    const char* expected;   // must appear in the error
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class BadSceneFiles : public ::testing::TestWithParam<BadFile> {};

// Runs one bad scene through a full load beside an object that is already there, then checks the
// message, the number of errors and that only the earlier object remains.
TEST_P(BadSceneFiles, FailWholeWithTheFileAndPlace) {
    RegisterTestTypes();
    const BadFile& c = GetParam();
    TempAssets assets;
    assets.Write("Scenes/Bad.json", c.scene);
    // Both templates are written for every case, though only the cases that use "Loop" or "Broken"
    // read them. Loop contains a use of itself, and Broken is cut off in the middle of its JSON.
    assets.Write("Resources/Loop.json", R"({"root":{"name":"L","children":[{"template":"Loop"}]}})");
    assets.Write("Resources/Broken.json", R"({"root":{"name":"B",)");
    escape::RunContext run(With(assets));
    SceneObject* survivor = run.CreateObject("Survivor");
    // Without this mark the object would belong to what a scene load may clear, and the count of 1
    // below would not be a fixed expectation.
    run.Objects().DontDestroyOnLoad(survivor);
    escape::LogCapture log;
    // Returns true even for a bad file, since only the name is judged here. The contents are read
    // in the next Step, and faults in them show up in LastLoadError.
    ASSERT_TRUE(run.Scenes().LoadScene("Bad"));
    run.Step();
    // The second frame shows that a failed load isn't tried again: another attempt would log a
    // second error.
    run.Step();

    const std::string& error = run.Scenes().LastLoadError();
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    size_t errors = 0;
    // The comparison adds 1 for an error line and 0 for other levels.
    for (auto& line : log.Lines()) errors += line.level == escape::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(run.Objects().ObjectCount(), 1u);
    EXPECT_EQ(run.Objects().RootObjects().front(), survivor);
    // In the UnregisteredClass case the first object holds a valid Probe and the fault is in the
    // second. An empty journal shows that no component is called until the whole file has been
    // accepted.
    EXPECT_TRUE(Journal::Get().records.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFiles,
    ::testing::Values(
        BadFile{"NotJson", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "line 2"},
        BadFile{"NoObjectsArray", R"({"things":[]})", "\"objects\" array"},
        BadFile{"UnregisteredClass",
                R"({"objects":[{"name":"Early","components":[{"class":"Probe"}]},{"name":"A","components":[{"class":"Nope"}]}]})",
                "objects[1].components[0]: the class \"Nope\" is not registered"},
        BadFile{"UnknownField", R"({"objects":[{"name":"A","components":[{"class":"Camera","zoom":2}]}]})",
                "objects[0].components[0].zoom"},
        BadFile{"WrongKindOfValue",
                R"({"objects":[{"name":"A","components":[{"class":"Camera","orthographicSize":"big"}]}]})",
                "orthographicSize: expected a number, found a string"},
        BadFile{"IntegerOutOfRange", R"({"objects":[{"name":"A","components":[{"class":"Link","m_Count":1e12}]}]})",
                "m_Count: the integer"},
        BadFile{"FractionForAnInteger", R"({"objects":[{"name":"A","components":[{"class":"Link","m_Count":1.5}]}]})",
                "expected an integer"},
        BadFile{"MissingObject",
                R"({"objects":[{"name":"A","components":[{"class":"Probe"},{"class":"Link","m_Target":"A/Nowhere"}]}]})",
                "objects[0].components[1].m_Target: no object at path \"A/Nowhere\""},
        BadFile{"MissingObjectInAList",
                R"({"objects":[{"name":"A","components":[{"class":"Link","m_List":["A","B"]}]}]})",
                "m_List[1]: no object at path \"B\""},
        BadFile{"ComponentOfTheWrongClass",
                R"({"objects":[{"name":"A","components":[{"class":"Link","m_Camera":{"object":"A"}}]}]})",
                "has no component of the field's type"},
        BadFile{"NamedComponentMissing",
                R"({"objects":[{"name":"A","components":[{"class":"Link","m_Any":{"object":"A","component":"Camera"}}]}]})",
                "has no component \"Camera\""},
        BadFile{"UnknownObjectKey", R"({"objects":[{"name":"A","colour":[1,0,0]}]})", "unknown key \"colour\""},
        BadFile{"ChildrenNotAnArray", R"({"objects":[{"name":"A","children":{"name":"B"}}]})",
                "\"children\" must be an array"},
        BadFile{"BadVector", R"({"objects":[{"name":"A","position":[1,"x"]}]})", "objects[0].position"},
        BadFile{"TransformFromData", R"({"objects":[{"name":"A","components":[{"class":"Transform"}]}]})",
                "cannot be created from data"},
        BadFile{"ResourceMissing", R"({"objects":[{"name":"A","components":[{"class":"Link","m_Text":"Texts/None"}]}]})",
                "m_Text: the resource \"Texts/None\" could not be loaded: there is no such resource"},
        BadFile{"ResourceOutsideTheStore",
                R"({"objects":[{"name":"A","components":[{"class":"Link","m_Text":"../Scenes/Bad"}]}]})",
                "m_Text: the resource \"../Scenes/Bad\" could not be loaded: resource store: refused the path"},
        BadFile{"TemplateIncludesItself", R"({"objects":[{"template":"Loop"}]})", "includes itself"},
        BadFile{"TemplateNotJson", R"({"objects":[{"template":"Broken"}]})", "\"Broken\" could not be loaded"},
        BadFile{"TemplateOutsideTheStore", R"({"objects":[{"template":"../Scenes/Bad"}]})",
                "\"../Scenes/Bad\" could not be loaded"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scenes, ComponentReferencesPickTheNamedClass) {
    RegisterTestTypes();
    TempAssets assets;
    // Cam holds a Probe ahead of its Camera, so taking the first component would give the wrong
    // one. The list also names A, the object that holds the Link, so references to the owner
    // itself must resolve too.
    assets.Write("Scenes/Refs.json", R"({"objects":[
        {"name":"Cam","components":[{"class":"Probe"},{"class":"Camera"}]},
        {"name":"A","components":[{"class":"Link",
            "m_Any":{"object":"Cam","component":"Camera"},
            "m_Camera":{"object":"Cam"},
            "m_List":["Cam","A"],
            "m_Text":"Texts/Note"}]}]})");
    assets.Write("Resources/Texts/Note.txt", "a note");
    escape::RunContext run(With(assets));
    ASSERT_TRUE(run.Scenes().LoadScene("Refs"));
    run.Step();
    // Stops the test if the load failed, because the Find calls below would then return null and
    // be dereferenced.
    ASSERT_EQ(run.Scenes().LastLoadError(), "");
    auto* link = run.Find("A")->GetComponent<Link>();
    auto* cam = run.Find("Cam")->GetComponent<escape::Camera>();
    EXPECT_EQ(link->m_Any.Get(), cam);  // not the first component of Cam
    EXPECT_EQ(link->m_Camera.Get(), cam);
    ASSERT_EQ(link->m_List.size(), 2u);
    EXPECT_EQ(link->m_List[1].Get(), run.Find("A"));
    ASSERT_NE(link->m_Text, nullptr);
    EXPECT_EQ(link->m_Text->text, "a note");
}

// `levels` objects, each the only child of the one before; the deepest is
// `deepest` (an object entry).
std::string NestedObjects(int levels, const std::string& deepest = R"({"name":"Leaf"})") {
    std::string text;
    // The deepest entry is a level itself, so only levels - 1 wrappers are added: 3 levels give
    // two objects N around the leaf. With 1 level the text is just the deepest entry. A loop is
    // used so that 20000 levels need no recursion here.
    for (int i = 1; i < levels; ++i) text += R"({"name":"N","children":[)";
    text += deepest;
    // Must run as many times as the loop above, or the brackets don't match.
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

// The place of the entry `levels` below `top`.
std::string PlaceBelow(std::string top, int levels) {
    // With "root" and 2 this gives "root.children[0].children[0]"; with 0 the top is returned as
    // it is.
    for (int i = 0; i < levels; ++i) top += ".children[0]";
    return top;
}

// Nesting is refused past kMaxObjectDepth, counting the levels inside
// templates, with the place of the first entry too deep, instead of
// recursing until the stack runs out.
struct DeepFile {
    const char* name;
    int sceneLevels;        // the scene's levels; its deepest entry uses "Tower" when towerLevels > 0
    int towerLevels;        // the template's levels (0: no template)
    const char* refused;    // fragment of the error (nullptr: loads)
    int placeLevels;        // the refused entry is this many levels below the file's top
};

void PrintTo(const DeepFile& d, std::ostream* os) { *os << d.name; }

class DeepScenes : public ::testing::TestWithParam<DeepFile> {};

// Builds a scene of the given depth, with or without a template at its bottom, and checks either
// that all of it loads or that nothing does and the error names the exact entry.
TEST_P(DeepScenes, LoadUpToTheLimitAndAreRefusedPastIt) {
    const DeepFile& c = GetParam();
    TempAssets assets;
    const bool tower = c.towerLevels > 0;
    assets.Write("Scenes/Deep.json",
                 R"({"objects":[)" + NestedObjects(c.sceneLevels, tower ? R"({"template":"Tower"})" : R"({"name":"Leaf"})") + "]}");
    if (tower) assets.Write("Resources/Tower.json", R"({"root":)" + NestedObjects(c.towerLevels) + "}");
    escape::RunContext run(With(assets));
    escape::LogCapture log;
    ASSERT_TRUE(run.Scenes().LoadScene("Deep"));
    run.Step();
    const std::string& error = run.Scenes().LastLoadError();
    if (!c.refused) {
        EXPECT_EQ(error, "");
        // The template's root takes the place of the entry that uses it, so that level is counted
        // once: 200 scene levels and 57 template levels make 200 + 57 - 1 = 256 objects.
        const size_t levels = static_cast<size_t>(c.sceneLevels + (tower ? c.towerLevels - 1 : 0));
        EXPECT_EQ(run.Objects().ObjectCount(), levels);
        EXPECT_NE(run.Find("Leaf"), nullptr);
        return;
    }
    // Inside a template the place is counted from that template's root, not from the top of the
    // scene.
    const std::string place = tower ? "Tower.json: " + PlaceBelow("root", c.placeLevels) + ": "
                                    : "Deep.json: " + PlaceBelow("objects[0]", c.placeLevels) + ": ";
    // The printed error is cut to 200 characters because the place is long: 256 steps of
    // ".children[0]" are 3072 characters.
    EXPECT_NE(error.find(place), std::string::npos) << error.substr(0, 200);
    EXPECT_NE(error.find(c.refused), std::string::npos) << error.substr(0, 200);
    // A fault inside a template also names the scene that uses it, so the error leads from one
    // file to the other.
    if (tower) {
        EXPECT_NE(error.find("Deep.json: "), std::string::npos);
    }
    // The 256 levels above the refused entry are within the limit, yet none of them is kept.
    EXPECT_EQ(run.Objects().ObjectCount(), 0u);
    size_t errors = 0;
    for (auto& line : log.Lines()) errors += line.level == escape::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
}

// The cases below are computed from this, but their expected messages spell out 256. If the limit
// changes, those strings must change too.
constexpr int kDepth = escape::kMaxObjectDepth;

// The top entry is level 1, so the first one refused, level 257, lies 256 levels below it. Through
// a template used at level 200, an entry n levels below the root is at level 200 + n, so the
// refused one is at n = 57, which is kDepth - 199. The cases with 20000 levels expect the same
// place as the smaller ones, since the check stops at the first entry too deep.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeepScenes,
    ::testing::Values(DeepFile{"AtTheLimit", kDepth, 0, nullptr, 0},
                      DeepFile{"OneLevelTooDeep", kDepth + 1, 0, "deeper than 256 levels", kDepth},
                      DeepFile{"TwentyThousandLevels", 20000, 0, "deeper than 256 levels", kDepth},
                      // The template's root stands at its use's level.
                      DeepFile{"ThroughATemplateAtTheLimit", 200, kDepth - 199, nullptr, 0},
                      DeepFile{"ThroughATemplateOneTooDeep", 200, kDepth - 198, "deeper than 256 levels", kDepth - 199},
                      DeepFile{"TwentyThousandInATemplate", 1, 20000, "deeper than 256 levels", kDepth}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scenes, TemplatesUsingTemplatesAreRefusedPastTheLimit) {
    // Gives 257 uses in a row, one more than the limit. They add no object levels, since each root
    // stands where its use stands, so the count of nested templates needs a limit of its own.
    TempAssets assets;
    // Each template's root is a use of the next one.
    const int chain = escape::kMaxObjectDepth + 1;
    for (int i = 0; i < chain; ++i)
        assets.Write("Resources/T" + std::to_string(i) + ".json",
                     R"({"root":{"template":"T)" + std::to_string(i + 1) + R"("}})");
    // Ends the chain in a real object. Every file exists and none refers back, so the depth of the
    // chain is the only fault.
    assets.Write("Resources/T" + std::to_string(chain) + ".json", R"({"root":{"name":"Last"}})");
    assets.Write("Scenes/Chain.json", R"({"objects":[{"template":"T0"}]})");
    escape::RunContext run(With(assets));
    ASSERT_TRUE(run.Scenes().LoadScene("Chain"));
    run.Step();
    EXPECT_NE(run.Scenes().LastLoadError().find("templates nest deeper than 256 levels"), std::string::npos)
        << run.Scenes().LastLoadError().substr(0, 200);
    EXPECT_EQ(run.Objects().ObjectCount(), 0u);
}

// Templates copied directly, without a scene load, are held to the same limit. The result and the
// log line are there as soon as the call returns, with no Step.
TEST(Templates, ADeepTemplateIsRefusedWhenCopied) {
    TempAssets assets;
    assets.Write("Resources/Tower.json", R"({"root":)" + NestedObjects(20000) + "}");
    escape::RunContext run(With(assets));
    escape::LogCapture log;
    EXPECT_EQ(escape::InstantiateTemplate("Tower"), nullptr);
    EXPECT_EQ(run.Objects().ObjectCount(), 0u);
    // Exactly one line is expected, and the check must be fatal because the next one reads the
    // first element.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("Tower.json: " + PlaceBelow("root", escape::kMaxObjectDepth) + ": "),
              std::string::npos)
        << log.Lines()[0].text.substr(0, 200);
}

}  // namespace

namespace escape::testing {
// Shared with the template tests.
void RegisterSceneTestTypes() { RegisterTestTypes(); }
}  // namespace escape::testing
