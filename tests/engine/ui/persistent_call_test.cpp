// Calls set in scene data on UI events, with an object of the same file as their argument.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>

#include "engine/core/class_registry.h"
#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape {
namespace {

using nlohmann::json;
using testing::UiWorld;

// Remembers what the last call passed: a scene object or a button.
class PressLog : public Component {
public:
    // Each method sets only its own pointer and the other stays null, so a call that went to the
    // wrong method shows up in the comparison.
    SceneObject* lastObject = nullptr;
    Button* lastButton = nullptr;
    int calls = 0;
    void PressedObject(SceneObject* o) {
        lastObject = o;
        ++calls;
    }
    // Takes a reference to a component where PressedObject takes an object, so the two methods
    // cover two ways of converting the same json argument.
    void PressedButton(Ref<Button> b) {
        lastButton = b.Get();
        ++calls;
    }
};

void RegisterPressLog() {
    // Every test here registers first, but the registry is shared by the whole process, so the
    // work is done only once.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterUiTypes();
        ClassRegistry::Global()
            .Register<PressLog>("PressLog")
            .Method("PressedObject", &PressLog::PressedObject)
            .Method("PressedButton", &PressLog::PressedButton);
    });
}

// A dialog whose "Yes" button (at the screen centre) passes `argument` to `method` of the log.
std::shared_ptr<ObjectTemplate> Dialog(const char* method, json argument) {
    // The root carries the log, "Yes" has the image and the button, and "No" is a bare object
    // without components. The load errors checked below depend on this layout: "Yes" is
    // children[0] and its Button is components[1].
    auto t = std::make_shared<ObjectTemplate>();
    t->file = "dialog.json";
    t->root = {{"name", "Dialog"},
               {"rect", {{"sizeDelta", {400, 400}}}},
               {"components", {{{"class", "PressLog"}}}},
               {"children",
                {{{"name", "Yes"},
                  {"rect", {{"sizeDelta", {100, 100}}}},
                  {"components",
                   {{{"class", "Image"}},
                    {{"class", "Button"},
                     {"onClick",
                      {{{"target", "Dialog"}, {"component", "PressLog"}, {"method", method}, {"argument", argument}}}}}}}},
                 {{"name", "No"}, {"rect", {{"anchoredPosition", {0, 150}}}}}}}};
    // The caller may build several objects from one template; nothing in it refers to a particular
    // instance, only to paths.
    return t;
}

struct PassCase {
    const char* name;
    const char* method;
    json argument;
    const char* expectedObject;  // the path below Dialog that the log received, "" for none
    // Chooses which pointer of the log is compared: the button if true, otherwise the object found
    // by expectedObject.
    bool expectButton;
};

class ButtonPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(ButtonPasses, AnObjectOfItsFileOnClick) {
    RegisterPressLog();
    RunContext run;
    UiWorld world(run);
    const PassCase& c = GetParam();
    SceneObject* dialog = Instantiate(*Dialog(c.method, c.argument), world.canvasObject->GetTransform());
    ASSERT_NE(dialog, nullptr);
    auto* log = dialog->GetComponent<PressLog>();
    // The dialog comes from a template and not from AddImage, so the canvas has to be refreshed
    // before a tap can find the button.
    world.canvas->Refresh();
    // Building the dialog must only set the call up; the method runs on the click and not before.
    EXPECT_EQ(log->calls, 0);
    world.Tap(UiWorld::Screen({}));
    EXPECT_EQ(log->calls, 1);
    SceneObject* yes = dialog->FindChild("Yes");
    if (c.expectButton) {
        EXPECT_EQ(log->lastButton, yes->GetComponent<Button>());
    } else {
        // An empty path stands for the dialog itself here, as in the case "TheRoot"; any other is
        // looked up among its children.
        SceneObject* expected = std::string(c.expectedObject).empty() ? dialog : dialog->FindChild(c.expectedObject);
        EXPECT_EQ(log->lastObject, expected);
    }
}

// The argument may name an object alone or an object with a component. The method's parameter type
// decides what arrives: {"object": "Dialog/Yes"} gives PressedObject the scene object but
// PressedButton its Button.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPasses,
    ::testing::Values(PassCase{"Itself", "PressedObject", {{"object", "Dialog/Yes"}}, "Yes", false},
                      PassCase{"ItsButtonComponent", "PressedButton", {{"object", "Dialog/Yes"}, {"component", "Button"}},
                               "", true},
                      // The method takes a button: the object stands for its button.
                      PassCase{"ItselfForAButtonParameter", "PressedButton", {{"object", "Dialog/Yes"}}, "", true},
                      PassCase{"AnotherObject", "PressedObject", {{"object", "Dialog/No"}}, "No", false},
                      PassCase{"TheRoot", "PressedObject", {{"object", "Dialog"}}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each copy of a template passes its own button.
TEST(PersistentCallObjects, EveryCopyOfATemplateRefersToItsOwnObjects) {
    RegisterPressLog();
    RunContext run;
    UiWorld world(run);
    // Kept in a variable because two dialogs are built from it. Both hold the same path
    // "Dialog/Yes".
    auto dialog = Dialog("PressedObject", {{"object", "Dialog/Yes"}});
    SceneObject* first = Instantiate(*dialog, world.canvasObject->GetTransform());
    SceneObject* second = Instantiate(*dialog, world.canvasObject->GetTransform());
    ASSERT_TRUE(first && second);
    first->SetActive(false);  // the second lies alone at the centre
    world.canvas->Refresh();
    world.Tap(UiWorld::Screen({}));
    EXPECT_EQ(first->GetComponent<PressLog>()->calls, 0);
    // If the path were looked up across the scene, the first dialog's "Yes" could turn up here
    // instead of the second's own.
    EXPECT_EQ(second->GetComponent<PressLog>()->lastObject, second->FindChild("Yes"));
}

// A copy's button passes the copy's own object to the copy's log; listeners
// added in code stay with the original.
TEST(PersistentCallObjects, ACopyCallsWithItsOwnObjects) {
    RegisterPressLog();
    RunContext run;
    UiWorld world(run);
    SceneObject* original = Instantiate(*Dialog("PressedObject", {{"object", "Dialog/Yes"}}), world.canvasObject->GetTransform());
    ASSERT_NE(original, nullptr);
    int codeCalls = 0;
    // Must come before the cloning, or the check that code listeners are not copied would prove
    // nothing.
    original->FindChild("Yes")->GetComponent<Button>()->onClick.AddListener([&] { ++codeCalls; });
    SceneObject* copy = CloneObject(original, world.canvasObject->GetTransform());
    ASSERT_NE(copy, nullptr);
    // Both buttons lie at the screen centre, so the original is switched off to let the tap reach
    // the copy.
    original->SetActive(false);
    run.Step();
    world.Tap(UiWorld::Screen({}));
    auto* copyLog = copy->GetComponent<PressLog>();
    // Exactly one call: the copied button calls the copy's log, and the original's log stays at 0.
    EXPECT_EQ(copyLog->calls, 1);
    EXPECT_EQ(copyLog->lastObject, copy->FindChild("Yes"));
    EXPECT_EQ(original->GetComponent<PressLog>()->calls, 0);
    EXPECT_EQ(codeCalls, 0);
}

struct BadArgument {
    const char* name;
    json argument;
    // Part of the expected message. A longer fragment also pins down the path to the faulty place
    // in the file.
    const char* fragment;
};

class PersistentCallBadArgument : public ::testing::TestWithParam<BadArgument> {};

TEST_P(PersistentCallBadArgument, FailsTheFileWithThePlace) {
    RegisterPressLog();
    RunContext run;
    UiWorld world(run);
    // Starts capturing before the load, since the message is written while the dialog is being
    // built.
    LogCapture log;
    // The faulty argument sits on a child's button, yet the whole dialog fails to load. The error
    // appears at load time, without any click.
    EXPECT_EQ(Instantiate(*Dialog("PressedObject", GetParam().argument), world.canvasObject->GetTransform()), nullptr);
    EXPECT_TRUE(log.Contains(GetParam().fragment)) << GetParam().name;
}

// "Dialog/No" exists but has no components, so asking for its Button separates a missing component
// from a missing object. The array [1, 2] is valid json but none of the accepted argument forms.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersistentCallBadArgument,
    ::testing::Values(
        BadArgument{"NoSuchObject", {{"object", "Dialog/Maybe"}},
                    "dialog.json: root.children[0].components[1].onClick[0].argument: no object at path \"Dialog/Maybe\""},
        BadArgument{"NoSuchComponent", {{"object", "Dialog/No"}, {"component", "Button"}},
                    "onClick[0].argument: the object \"Dialog/No\" has no component \"Button\""},
        BadArgument{"UnknownKey", {{"object", "Dialog/Yes"}, {"as", "Button"}}, "call 0: an object argument has no key \"as\""},
        BadArgument{"NotAnArgument", json::array({1, 2}), "\"argument\" must be a bool, number, string or {\"object\": path}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace escape
