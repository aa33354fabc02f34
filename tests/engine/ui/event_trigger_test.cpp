// EventTrigger: calls per event kind, set in scene data or added in code.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/clone.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape {
namespace {

using nlohmann::json;
using testing::UiWorld;

// A game component whose method the trigger's entries call.
class Tally : public Component {
public:
    // What the calls passed, in order of arrival. Calls from data and listeners in code both end
    // up here, so their relative order can be checked.
    std::vector<std::string> heard;
    void Hit(std::string what) { heard.push_back(what); }
};

void RegisterTally() {
    // The registry is global to the process while several tests call this function, so the
    // registration is done once for all of them.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterUiTypes();
        // These two strings are what the scene data uses to find the class and the method; they
        // must match those in HitCall and in the templates below.
        ClassRegistry::Global().Register<Tally>("Tally").Method("Hit", &Tally::Hit);
    });
}

json HitCall(const char* what) {
    // A list with one call. The target path begins with the name of the template's root, so "Pad"
    // means the pad itself.
    return json::array({{{"target", "Pad"}, {"component", "Tally"}, {"method", "Hit"}, {"argument", what}}});
}

// A 200 x 200 pad at the screen centre whose trigger has an entry for each
// pointer and drag kind, most by name, two by number.
std::shared_ptr<ObjectTemplate> Pad() {
    json triggers = json::array();
    // The key is json so that it can hold either a name or a number. The second value is the word
    // the tally hears: the entry with number 3 reports "up" and the one with 5 reports "drag".
    const std::pair<json, const char*> kinds[] = {
        {"PointerEnter", "enter"},   {"PointerExit", "exit"},          {"PointerDown", "down"},
        {3, "up"},                   {"PointerClick", "click"},        {"InitializePotentialDrag", "initdrag"},
        {"BeginDrag", "begindrag"},  {5, "drag"},                      {"EndDrag", "enddrag"},
        {"Drop", "drop"},
    };
    for (const auto& [kind, what] : kinds) triggers.push_back({{"event", kind}, {"calls", HitCall(what)}});
    auto t = std::make_shared<ObjectTemplate>();
    // Not read from disk here; the name serves as the prefix of load errors, as the bad data cases
    // below show.
    t->file = "pad.json";
    t->root = {{"name", "Pad"},
               {"rect", {{"sizeDelta", {200, 200}}}},
               {"components", {{{"class", "Image"}}, {{"class", "Tally"}}, {{"class", "EventTrigger"}, {"triggers", triggers}}}}};
    return t;
}

struct TriggerFixture : ::testing::Test {
    RunContext run;
    UiWorld world{run};
    SceneObject* pad = nullptr;
    Tally* tally = nullptr;
    void SetUp() override {
        // Must come before Instantiate, which looks up the template's classes by name.
        RegisterTally();
        pad = Instantiate(*Pad(), world.canvasObject->GetTransform());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use pad and
        // tally without checking them.
        ASSERT_NE(pad, nullptr);
        tally = pad->GetComponent<Tally>();
        // AddImage refreshes the canvas itself, but the pad comes from a template, so its layout
        // is brought up to date here before the first tap.
        world.canvas->Refresh();
    }
};

struct Gesture {
    const char* name;
    // Points are absolute screen pixels, with the centre at (540, 960). The path needs at least
    // one point; with just one, the gesture is a press and a release in place.
    std::vector<Vec2> path;  // down at the first point, moves to the others, up at the last
    std::vector<std::string> heard;
};

class TriggerGestures : public TriggerFixture, public ::testing::WithParamInterface<Gesture> {};

TEST_P(TriggerGestures, RunTheEntriesOfEachEventKind) {
    const Gesture& g = GetParam();
    // Each call steps the run once, so every point of the path is a frame of its own and yields at
    // most one "drag".
    world.Down(g.path.front());
    for (size_t i = 1; i < g.path.size(); ++i) world.Move(g.path[i]);
    world.Up(g.path.back());
    EXPECT_EQ(tally->heard, g.heard);
}

// The pad spans x from 440 to 640. In "Drag" the first move of 20 px passes the threshold and
// gives begindrag and drag together; 580 is still on the pad, so the pad gets the drop. In
// "DragAway" 700 is already outside, so exit comes before begindrag, but up and enddrag still
// reach the pad that was pressed.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerGestures,
    ::testing::Values(
        Gesture{"Tap", {{540, 960}}, {"enter", "down", "initdrag", "up", "click", "exit"}},
        // 5 px stays under the drag threshold: still a click.
        Gesture{"Wobble", {{540, 960}, {545, 960}}, {"enter", "down", "initdrag", "up", "click", "exit"}},
        Gesture{"Drag",
                {{540, 960}, {560, 960}, {580, 960}},
                {"enter", "down", "initdrag", "begindrag", "drag", "drag", "up", "drop", "enddrag", "exit"}},
        // Off the pad the finger exits at once; released there: no click and no drop on it.
        Gesture{"DragAway",
                {{540, 960}, {700, 960}, {900, 960}},
                {"enter", "down", "initdrag", "exit", "begindrag", "drag", "drag", "up", "enddrag"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerFixture, ListenersAddedInCodeRunAfterTheCallsFromData) {
    auto* trigger = pad->GetComponent<EventTrigger>();
    // The returned id is needed to remove the listener later. Listeners receive the base event
    // type, so the cast tells a pointer event from others such as Select.
    const uint64_t click = trigger->AddListener(EventTriggerType::PointerClick, [&](BaseEventData& e) {
        auto* pointer = dynamic_cast<PointerEventData*>(&e);
        tally->Hit(pointer ? "code click " + std::to_string(pointer->clickCount) : "code click without pointer data");
    });
    // A kind with no entry gets one.
    const size_t entries = trigger->triggers.size();
    // Select is not among the kinds in Pad(), so this adds an entry, where the click listener
    // above joined an existing one.
    trigger->AddListener(EventTriggerType::Select, [&](BaseEventData&) { tally->Hit("code select"); });
    EXPECT_EQ(trigger->triggers.size(), entries + 1);
    world.Tap(UiWorld::Screen({}));
    // Selecting raises the event without any pointer, and after the tap is over, so "code select"
    // is the last word heard.
    EventSystem::Current().SetSelectedGameObject(pad);
    EXPECT_EQ(tally->heard, (std::vector<std::string>{"enter", "down", "initdrag", "up", "click", "code click 1", "exit",
                                                       "code select"}));
    tally->heard.clear();
    // Takes away the code listener only; the "click" from the data's call must still be heard on
    // the next tap.
    trigger->RemoveListener(EventTriggerType::PointerClick, click);
    world.Tap(UiWorld::Screen({}));
    EXPECT_EQ(tally->heard, (std::vector<std::string>{"enter", "down", "initdrag", "up", "click", "exit"}));
}

TEST_F(TriggerFixture, TakesTheEventsFromTheParentsHandlers) {
    // A click handler on the canvas behind the pad hears nothing of a tap on the pad.
    std::vector<std::string> behind;
    // The canvas is the pad's parent, so a click that the pad did not handle would climb to this
    // recorder.
    auto* recorder = world.canvasObject->AddComponent<testing::ClickRecorder>();
    recorder->log = &behind;
    world.Tap(UiWorld::Screen({}));
    EXPECT_TRUE(behind.empty());
    // The six events of a plain tap, which shows that the pad itself took them.
    EXPECT_EQ(tally->heard.size(), 6u);
}

TEST_F(TriggerFixture, ACopyRunsItsEntriesOnItsOwnObjects) {
    int codeCalls = 0;
    // Added before the cloning, so that a listener carried over to the copy would show in
    // codeCalls.
    pad->GetComponent<EventTrigger>()->AddListener(EventTriggerType::PointerClick, [&](BaseEventData&) { ++codeCalls; });
    SceneObject* copy = CloneObject(pad, world.canvasObject->GetTransform());
    ASSERT_NE(copy, nullptr);
    // Original and copy lie at the same place; switching the original off leaves the copy as the
    // only one to hit. The step lets both changes take effect before the tap.
    pad->SetActive(false);
    run.Step();
    world.Tap(UiWorld::Screen({}));
    // The data names its target by the path "Pad". In the copy this has to mean the copy's own
    // tally, and the original's must stay empty.
    EXPECT_EQ(copy->GetComponent<Tally>()->heard, (std::vector<std::string>{"enter", "down", "initdrag", "up", "click", "exit"}));
    EXPECT_TRUE(tally->heard.empty());
    EXPECT_EQ(codeCalls, 0);  // code listeners stay with the original
}

struct BadEntry {
    const char* name;
    json entry;
    // Looked for anywhere in the log, so a case may leave out the file name or the end of the
    // message.
    const char* fragment;
};

class EventTriggerBadData : public ::testing::TestWithParam<BadEntry> {};

TEST_P(EventTriggerBadData, FailsTheFileWithThePlace) {
    RegisterTally();
    RunContext run;
    auto t = std::make_shared<ObjectTemplate>();
    t->file = "pad.json";
    // The trigger is the second component, which is why the messages say components[1].
    t->root = {{"name", "Pad"},
               {"rect", json::object()},
               {"components", {{{"class", "Tally"}}, {{"class", "EventTrigger"}, {"triggers", {GetParam().entry}}}}}};
    // Has to exist before Instantiate, as the message is logged during that call.
    LogCapture log;
    // One bad entry makes the whole load fail: no object comes back, not even one without the
    // trigger.
    EXPECT_EQ(Instantiate(*t), nullptr);
    EXPECT_TRUE(log.Contains(GetParam().fragment)) << GetParam().name;
}

// 17 is the first number past the valid range of 0 to 16. A misspelt or unknown key is an error
// too and is not passed over in silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventTriggerBadData,
    ::testing::Values(
        BadEntry{"UnknownKind", {{"event", "Tap"}}, "pad.json: root.components[1].triggers[0]: unknown event kind \"Tap\" (PointerEnter,"},
        BadEntry{"NumberOutOfRange", {{"event", 17}}, "triggers[0]: an entry's \"event\" is a kind's name or its number (0 to 16), found 17"},
        BadEntry{"NoKind", {{"calls", json::array()}}, "an entry needs"},
        BadEntry{"UnknownKey", {{"event", "Drop"}, {"callback", json::array()}}, "an entry has no key \"callback\""},
        BadEntry{"CallToAMissingObject",
                 {{"event", "Drop"}, {"calls", {{{"target", "Nowhere"}, {"method", "Hit"}}}}},
                 "triggers[0].calls[0]: no object at path \"Nowhere\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace escape
