/*
 * Drives the game's input module with simulated fingers and mouse and checks which object receives
 * the events. Most tests place scene sprites or canvas images, send taps through the world's UI
 * helper, and compare a log or a click count with the expected one. They cover raycast filters
 * that let a hit pass to the object behind, click counting, the lifetime of pointer data, the
 * input ban, lost focus and device support. Input takes effect only as the run steps, so the
 * number and place of the steps matter in tests that look at pointer data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "game/core/rz_run_services.h"
#include "game/ui/rz_director_ui.h"
#include "game/ui/rz_event_trigger_listener.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace escape {
namespace {

using Log = std::vector<std::string>;
using testing::GameUiWorld;
using testing::UiWorld;

// The member order matters: world is built on run, and log is declared first so that it outlives
// the objects that hold a pointer to it.
struct InputFixture : ::testing::Test {
    Log log;
    escape::RunContext run;
    GameUiWorld world{run};

    // A scene sprite with a collider; world units are 100 screen pixels.
    SceneObject* Sprite(const char* name, Vec2 p, int order) {
        // The collider is 2 by 2 units around p, which is 200 by 200 pixels on screen. Of two
        // sprites at the same place, the one with the higher order is hit first.
        SceneObject* o = run.CreateObject(name);
        o->GetTransform()->SetLocalPosition(Vec3(p));
        o->AddComponent<BoxCollider2D>()->size = {2, 2};
        o->AddComponent<SpriteRenderer>()->sortingOrder = order;
        return o;
    }
    RZEventTriggerListener* Listen(SceneObject* o) {
        auto* l = RZEventTriggerListener::Get(o);
        l->OnClick.Connect([this](SceneObject* go, PointerEventData&) { log.push_back(go->Name() + ":click"); });
        return l;
    }
};

// One set of filters on the front object and the name of the object that must get the click.
struct FilterCase {
    const char* what;
    std::vector<bool> frontFilters;  // answers of the front object's filters, in component order
    std::string clicked;
};

// A filter that answers as it is told.
class FixedFilter : public Component, public IRZRaycastFilter {
public:
    bool answer = true;
    bool IsRaycastValid() override { return answer; }
};

class RaycastFilters : public InputFixture, public ::testing::WithParamInterface<FilterCase> {};

// Both sprites lie at the same point, so only the front one's filters decide who is clicked. The
// log must hold exactly one entry, which also rules out a click on both.
TEST_P(RaycastFilters, RefusedHitsLetThePointerThrough) {
    const FilterCase& c = GetParam();
    SceneObject* back = Sprite("back", {0, 0}, 0);
    SceneObject* front = Sprite("front", {0, 0}, 1);
    back->AddComponent<testing::ClickRecorder>()->log = &log;
    front->AddComponent<testing::ClickRecorder>()->log = &log;
    for (bool answer : c.frontFilters) front->AddComponent<FixedFilter>()->answer = answer;
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_EQ(log, (Log{c.clicked + ":click"})) << c.what;
}

// An object is passed over only when it has filters and all of them refuse. One accepting filter
// is enough, whether it comes first or last, and an object without filters is hit.
INSTANTIATE_TEST_SUITE_P(Filters, RaycastFilters,
                         ::testing::Values(FilterCase{"no filter: always hit", {}, "front"},
                                           FilterCase{"one refusing", {false}, "back"},
                                           FilterCase{"refusing then accepting", {false, true}, "front"},
                                           FilterCase{"accepting then refusing", {true, false}, "front"},
                                           FilterCase{"two refusing", {false, false}, "back"}));

TEST_F(InputFixture, TriggerListenerIsAFilterAndCallsItsDelegates) {
    SceneObject* door = Sprite("door", {0, 0}, 1);
    SceneObject* wall = Sprite("wall", {0, 0}, 0);
    RZEventTriggerListener* listener = Listen(door);
    Listen(wall);
    EXPECT_EQ(RZEventTriggerListener::Get(door), listener);  // one per object
    Log calls;
    listener->OnDown.Connect([&](SceneObject* go, PointerEventData&) { calls.push_back("down " + go->Name()); });
    listener->OnUp.Connect([&](SceneObject* go, PointerEventData&) { calls.push_back("up " + go->Name()); });
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_EQ(log, (Log{"door:click"}));
    EXPECT_EQ(calls, (Log{"down door", "up door"}));
    // The listener is the door's only filter, so once it refuses, the next tap falls through to
    // the wall. The log keeps the first click, hence the two entries below.
    listener->RaycasetValid = false;
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_EQ(log, (Log{"door:click", "wall:click"}));
}

// A listener accepts hits by default, even with nothing connected to it. It therefore blocks the
// sprite behind, whose recorder must stay silent.
TEST_F(InputFixture, ListenerWithoutDelegatesTakesTheTapAndDoesNothing) {
    Sprite("behind", {0, 0}, 0)->AddComponent<testing::ClickRecorder>()->log = &log;
    RZEventTriggerListener::Get(Sprite("plain", {0, 0}, 1));
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_TRUE(log.empty());
}

// There is one more press than there are gaps: {0.1, 0.3} makes three presses, and counts lists
// the click count each of them reports.
struct TapCase {
    const char* what;
    std::vector<double> gaps;  // seconds between presses
    std::vector<int> counts;
};

class InputClickCounts : public InputFixture, public ::testing::WithParamInterface<TapCase> {};

// On a mouse device the pointer data lives on, so only the 0.3 s rule counts.
TEST_P(InputClickCounts, MouseTapsWithinAndBeyondThreeTenths) {
    const TapCase& c = GetParam();
    // Turns the fixture's touch device into a mouse device, so the clicks run through the left
    // button's pointer data.
    run.GetInput().SetTouchSupported(false);
    SceneObject* btn = world.ui.AddImage("btn", {}, {200, 200});
    auto* rec = btn->AddComponent<testing::EventRecorder>();
    testing::ClickWithGaps(run, UiWorld::Screen({}), c.gaps);
    EXPECT_EQ(rec->clickCounts, c.counts) << c.what;
    EXPECT_NE(world.module->GetCurPointerData(PointerInputModule::kMouseLeftId), nullptr);
}

// A gap of 0.25 s raises the count to 2, while one of 0.3 s already starts again at 1, so a double
// click needs a gap below the limit.
INSTANTIATE_TEST_SUITE_P(Gaps, InputClickCounts,
                         ::testing::Values(TapCase{"quick double", {0.25}, {1, 2}},
                                           TapCase{"third after 0.3 s", {0.1, 0.3}, {1, 2, 1}},
                                           TapCase{"slow pair", {0.5}, {1, 1}}));

TEST_F(InputFixture, TouchDoubleTapCountsWhileTheDataLives) {
    SceneObject* btn = world.ui.AddImage("btn", {}, {200, 200});
    auto* rec = btn->AddComponent<testing::EventRecorder>();
    Vec2 p = UiWorld::Screen({});
    // The second press comes on the frame after the release, before a frame without fingers.
    run.GetInput().PointerDown(0, p);
    // The events are queued without a step in between, so that no frame without fingers can fall
    // between the two taps. The four steps below then work through down, up, down and up.
    run.GetInput().PointerUp(0, p);
    run.GetInput().PointerDown(0, p);
    run.GetInput().PointerUp(0, p);
    for (int i = 0; i < 4; ++i) run.Step();
    EXPECT_EQ(rec->clickCounts, (std::vector<int>{1, 2}));
    // After a frame with no finger the table is empty, so the next tap counts 1.
    run.Step();
    world.ui.Tap(p);
    EXPECT_EQ(rec->clickCounts, (std::vector<int>{1, 2, 1}));
}

TEST_F(InputFixture, PointerTableIsClearedWhenNoFingerIsLeft) {
    Vec2 a = UiWorld::Screen({-200, 0}), b = UiWorld::Screen({200, 0});
    world.ui.Down(a, 0);
    world.ui.Down(b, 1);
    // Lifting one finger must not drop its entry while another is down: the table is emptied as a
    // whole, once no touch is left.
    world.ui.Up(a, 0);
    world.ui.Step1();
    // Finger 0 is up but finger 1 is still down: its data stays.
    EXPECT_NE(world.module->GetCurPointerData(0), nullptr);
    EXPECT_NE(world.module->GetCurPointerData(1), nullptr);
    world.ui.Up(b, 1);
    EXPECT_NE(world.module->GetCurPointerData(1), nullptr);  // the release frame still lists the touch
    world.ui.Step1();
    // Ids 0 and 1 were in use and must be gone; 2 and the mouse id were never pressed and must not
    // have appeared.
    for (int id : {0, 1, 2, PointerInputModule::kMouseLeftId}) EXPECT_EQ(world.module->GetCurPointerData(id), nullptr) << id;
}

TEST_F(InputFixture, TouchDeviceIgnoresTheMousePath) {
    // A pointer moving with nothing pressed is a hovering mouse: on a touch
    // device it makes no pointer data (the mouse path would, every frame).
    run.GetInput().PointerMove(0, UiWorld::Screen({}));
    world.ui.Step1();
    world.ui.Step1();
    EXPECT_EQ(world.module->GetCurPointerData(PointerInputModule::kMouseLeftId), nullptr);
    world.ui.Down(UiWorld::Screen({}));
    EXPECT_NE(world.module->GetCurPointerData(0), nullptr);
}

TEST_F(InputFixture, BanStopsTapsUntilLifted) {
    SceneObject* o = world.ui.AddImage("ok", {}, {300, 150});
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The two taps made under the ban are lost, not kept for later: after it is lifted, one new
    // tap brings the count to 1 and not to 3.
    world.module->SetBan(true);
    world.ui.Tap(UiWorld::Screen({}));
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_EQ(clicks, 0);
    world.module->SetBan(false);
    world.ui.Step1();
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_EQ(clicks, 1);
}

// The log stops at what the press itself caused. The finger moves only 50 units on a card 300 wide
// and is released over it, so the missing up and click come from the ban and not from leaving the
// card.
TEST_F(InputFixture, FingerDownWhenTheBanBeginsGetsNoUpOrClick) {
    SceneObject* o = world.ui.AddImage("card", {}, {300, 300});
    o->AddComponent<testing::EventRecorder>()->log = &log;
    world.ui.Down(UiWorld::Screen({}));
    world.module->SetBan(true);
    world.ui.Move(UiWorld::Screen({50, 0}));
    world.ui.Up(UiWorld::Screen({50, 0}));
    EXPECT_EQ(log, (Log{"card:enter", "card:down", "card:initdrag"}));
}

TEST_F(InputFixture, DirectorUiPutsTheRealModuleAndCasterInPlace) {
    // The UI side is registered per run, so it has to be installed on this run before Find can
    // return it.
    InstallGameUiServices(run);
    IRZDirectorUi* ui = RZRunServices::Find<IRZDirectorUi>(run);
    ASSERT_NE(ui, nullptr);
    SceneObject* host = run.CreateObject("Host");
    Component* module = ui->AddInputModule(*host);
    EXPECT_NE(dynamic_cast<RZInputModule*>(module), nullptr);
    EXPECT_EQ(module->Owner(), host);

    SceneObject* cam = run.CreateObject("Scene Camera");
    cam->AddComponent<Camera>();
    EXPECT_FALSE(ui->HasRaycaster(*cam));
    ui->AddRaycaster(*cam, 32);
    auto* caster = cam->GetComponent<RZ2DRaycaster>();
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->maxRayIntersections, 32);
    EXPECT_TRUE(ui->HasRaycaster(*cam));
    // Adding by name works as well, which needs the class registered under exactly this string.
    // The cast checks that the name gives the game's own caster.
    EXPECT_NE(dynamic_cast<RZ2DRaycaster*>(cam->AddComponent("RZ2DRaycaster")), nullptr);
}

}  // namespace
}  // namespace escape

namespace escape {
namespace {

// The clicks expected from one tap made while the game has no focus: 0 where the pointer is
// ignored, 1 where it is still processed.
struct FocusCase {
    const char* what;
    RuntimePlatform platform;
    int clicksWhileUnfocused;
};

class UnfocusedInput : public InputFixture, public ::testing::WithParamInterface<FocusCase> {};

// Without focus a desktop build ignores the pointer; a phone keeps processing.
TEST_P(UnfocusedInput, DesktopIgnoresPointersWithoutFocus) {
    const FocusCase& c = GetParam();
    // The fixture has already built the module by now, so the platform must be looked up when
    // input is processed and not remembered from construction.
    run.App().platform = c.platform;
    SceneObject* o = world.ui.AddImage("ok", {}, {300, 150});
    int clicks = 0;
    o->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    run.NotifyFocus(false);
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_EQ(clicks, c.clicksWhileUnfocused) << c.what;
    // With focus back, one tap must add exactly one click on every platform. A desktop therefore
    // goes from 0 to 1, which shows that the earlier tap was dropped and not delayed.
    run.NotifyFocus(true);
    world.ui.Step1();
    world.ui.Tap(UiWorld::Screen({}));
    EXPECT_EQ(clicks, c.clicksWhileUnfocused + 1) << c.what;
}

// The headless platform follows the desktop rule, so a test that takes focus away there gets no
// clicks until it gives it back.
INSTANTIATE_TEST_SUITE_P(Platforms, UnfocusedInput,
                         ::testing::Values(FocusCase{"linux desktop", RuntimePlatform::LinuxDesktop, 0},
                                           FocusCase{"headless", RuntimePlatform::Headless, 0},
                                           FocusCase{"android", RuntimePlatform::Android, 1}));

}  // namespace
}  // namespace escape

namespace escape {
namespace {

// The first three flags are what the test sets on the device and the module; supported is the
// answer expected from them.
struct SupportCase {
    const char* what;
    bool mouse, touch, forced;
    bool supported;
};

class ModuleSupport : public InputFixture, public ::testing::WithParamInterface<SupportCase> {};

// The module serves a device with a mouse or with touch; forcing it active
// makes it serve one with neither.
TEST_P(ModuleSupport, MouseTouchOrForced) {
    const SupportCase& c = GetParam();
    run.GetInput().SetMousePresent(c.mouse);
    run.GetInput().SetTouchSupported(c.touch);
    world.module->SetforceModuleActive(c.forced);
    EXPECT_EQ(world.module->IsModuleSupported(), c.supported) << c.what;
    // Forcing is also readable through this older-style flag, which must follow the forced value
    // alone, whatever mouse or touch the device has.
    EXPECT_EQ(world.module->allowActivationOnMobileDevice(), c.forced) << c.what;
}

// The first two rows differ only in the forced flag, so the change from false to true is due to
// it. The mouse and touch rows leave it off, and either device is enough by itself.
INSTANTIATE_TEST_SUITE_P(Devices, ModuleSupport,
                         ::testing::Values(SupportCase{"neither", false, false, false, false},
                                           SupportCase{"neither, forced", false, false, true, true},
                                           SupportCase{"mouse", true, false, false, true},
                                           SupportCase{"touch", false, true, false, true}));

}  // namespace
}  // namespace escape
