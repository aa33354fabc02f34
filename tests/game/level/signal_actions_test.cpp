// Actions that reach the rest of the game: touch bans, stage requests,
// achievements, and the distance helper.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/physics2d_raycaster.h"
#include "game/core/rz_director.h"
#include "game/ui/rz_input_module.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using escape::RZDirector;

// The variables of the door's machine; "clicks" must be declared under this name for IntAdd and
// DoorClicks to find it.
Json Counter() { return Json::array({Json{{"name", "clicks"}, {"type", "int"}, {"value", 0}}}); }

// A door at (3, 0) that counts taps, and a button in the UI canvas at the screen centre.
struct TouchWorld {
    LevelFixture level;
    int buttonClicks = 0;

    // The ban under test is run by the door itself. BAN leads into "Banning", the action finishes,
    // and FINISHED returns the door to "Armed", where its click listener is set up again. So a tap
    // that fails afterwards fails because of the ban, not because the door stopped listening.
    explicit TouchWorld(const Json& touchBan) {
        Json door = ObjectJson(
            "Door", {StateJson("Armed", {Json{{"class", "VTClickEvent"}, {"EventTarget", "self"}, {"Event", "TAP"}}},
                               {{"TAP", "Counted"}, {"BAN", "Banning"}}),
                     StateJson("Counted", {Json{{"class", "IntAdd"}, {"intVariable", Json{{"var", "clicks"}}}}},
                               {{"FINISHED", "Armed"}}),
                     // The ban is applied and the door goes back to listening.
                     StateJson("Banning", {touchBan}, {{"FINISHED", "Armed"}})},
            3, 0);
        door["components"][0]["variables"] = Counter();
        level.Open({door});
    }
    // Puts a 200 x 200 button in the middle of the UI canvas, where the screen tap at (540, 960)
    // hits it.
    void AddButton() {
        escape::SceneObject* canvas = RZDirector::SP()->UICanvasObject();
        escape::SceneObject* b = level.Run().CreateObject("Button", true);
        b->SetParent(canvas, false);
        b->GetRectTransform()->sizeDelta = {200, 200};
        b->AddComponent<escape::Image>();
        // The handler holds this world's address, so the world must not be moved or copied while
        // the button lives.
        b->AddComponent<escape::Button>()->onClick.AddListener([this] { ++buttonClicks; });
        canvas->GetComponent<escape::Canvas>()->Refresh();
    }
    // Needs the door and its "clicks" variable to exist; there is no fallback value here as there
    // is in the clock's Count.
    int DoorClicks() { return *level.Machine("Door")->variables.Get<int>("clicks"); }
};

// Two separate switches are watched. A global ban sets the input module's ban and leaves the
// camera's raycaster on; a level ban turns the raycaster off and leaves the module alone.
struct BanCase {
    const char* what;
    bool isGlobal;
    bool ban;
    bool moduleBan;
    bool casterEnabled;
    std::vector<std::string> events;
    int doorClicks;    // after one tap on the door
    int buttonClicks;  // after one tap on the button
};

class VTTouchBanCases : public ::testing::TestWithParam<BanCase> {};

TEST_P(VTTouchBanCases, BansTouchesGloballyOrOnlyForTheLevel) {
    const BanCase& c = GetParam();
    TouchWorld world(Json{{"class", "VTTouchBan"}, {"IsGlobal", c.isGlobal}, {"Ban", c.ban}});
    // Listens before BAN is sent, and to this one event. A global ban raises nothing, so its
    // expected list is empty.
    EventLog log({"GameTouchBan"});
    world.level.Step();
    world.AddButton();
    world.level.Machine("Door")->SendEvent("BAN");
    // The checks follow the event without a step in between, so the ban has to take effect at
    // once.
    EXPECT_EQ(log.Lines(), c.events) << c.what;
    EXPECT_EQ(RZDirector::SP()->RZInputModule()->Ban(), c.moduleBan) << c.what;
    EXPECT_EQ(RZDirector::SP()->MainCamera()->GetComponent<escape::Physics2DRaycaster>()->Enabled(), c.casterEnabled)
        << c.what;
    // One tap on each target after the ban. The door is a scene object reached through the camera,
    // the button is part of the UI, and comparing the two counts tells a level ban from a global
    // one.
    world.level.Tap(3, 0);
    world.level.TapScreen(540, 960);
    EXPECT_EQ(world.DoorClicks(), c.doorClicks) << c.what;
    EXPECT_EQ(world.buttonClicks, c.buttonClicks) << c.what;
}

// The event's argument is the opposite of Ban: a level ban of true raises GameTouchBan(false), a
// release raises GameTouchBan(true). In the level ban the door stays at 0 while the button gets
// its 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, VTTouchBanCases,
    ::testing::Values(BanCase{"global ban: the UI too", true, true, true, true, {}, 0, 0},
                      BanCase{"global release", true, false, false, true, {}, 1, 1},
                      BanCase{"level ban: the UI keeps working", false, true, false, false, {"GameTouchBan(false)"}, 0, 1},
                      BanCase{"level release", false, false, false, true, {"GameTouchBan(true)"}, 1, 1}));

// Ban comes from a variable here, so the one "Banning" state can first ban and then release. The
// variable has to be set before BAN is sent, because entering the state applies it.
TEST(VTTouchBan, LevelReleaseAfterALevelBanMakesObjectsTouchableAgain) {
    TouchWorld world(Json{{"class", "VTTouchBan"}, {"IsGlobal", false}, {"Ban", {{"var", "ban"}}}});
    world.level.Step();
    escape::StateMachine* door = world.level.Machine("Door");
    door->variables.Set<bool>("ban", true);
    door->SendEvent("BAN");
    world.level.Tap(3, 0);
    EXPECT_EQ(world.DoorClicks(), 0);
    door->variables.Set<bool>("ban", false);
    door->SendEvent("BAN");
    world.level.Tap(3, 0);
    // One, not two: the tap made during the ban is lost and is not delivered after the release.
    EXPECT_EQ(world.DoorClicks(), 1);
}

// One action and the event lines it must leave, arguments included.
struct RaiseCase {
    const char* what;
    Json action;
    std::vector<std::string> events;
};

class RaisingActions : public ::testing::TestWithParam<RaiseCase> {};

// Each raises its event with its arguments on entering and finishes.
TEST_P(RaisingActions, RaiseTheirEventAndFinish) {
    const RaiseCase& c = GetParam();
    LevelFixture level;
    Json machine = ObjectJson("Box", {StateJson("Act", {c.action}, {{"FINISHED", "Done"}}), StateJson("Done")});
    // Set to 4 for the case that takes its stage from a variable; the other cases hold their
    // values in the action itself.
    machine["components"][0]["variables"] = Json::array({Json{{"name", "n"}, {"type", "int"}, {"value", 4}}});
    level.Open({machine});
    // Set up after opening but before the first step, because the machine enters "Act" during that
    // step. All three names are watched in each case, so a wrong event among them fails as well as
    // a missing one.
    EventLog log({"ChangeStage", "VTUI_GameUI_VisbleStageBtnBox", "Achievement"});
    level.Step();
    EXPECT_EQ(log.Lines(), c.events) << c.what;
    EXPECT_EQ(level.StateOf("Box"), "Done") << c.what;
}

// VTSetStage passes 0 first and the wanted stage second, whether the stage is written in the data
// or read from n. VTCameraVisbleStageBox passes its flag and then 2, where the stage transitions
// send 1 as the second argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaisingActions,
    ::testing::Values(
        RaiseCase{"jump to stage 3", Json{{"class", "VTSetStage"}, {"Stage", 3}}, {"ChangeStage(0, 3)"}},
        RaiseCase{"jump to the stage in a variable", Json{{"class", "VTSetStage"}, {"Stage", Json{{"var", "n"}}}},
                  {"ChangeStage(0, 4)"}},
        RaiseCase{"hide the stage buttons", Json{{"class", "VTCameraVisbleStageBox"}, {"Visble", false}},
                  {"VTUI_GameUI_VisbleStageBtnBox(false, 2)"}},
        RaiseCase{"show them again", Json{{"class", "VTCameraVisbleStageBox"}, {"Visble", true}},
                  {"VTUI_GameUI_VisbleStageBtnBox(true, 2)"}},
        RaiseCase{"earn achievement 7", Json{{"class", "VTAchievement"}, {"AchievementID", 7}}, {"Achievement(7)"}}));

// The two ends are kept as data, so a case can give a position array or null for none.
struct DistanceCase {
    const char* what;
    Json one, tow;
    float distance;
};

class VTVector2DistanceCases : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(VTVector2DistanceCases, StoresTheDistanceOfTheXYParts) {
    const DistanceCase& c = GetParam();
    LevelFixture level;
    Json box = ObjectJson("Box", {StateJson("Measure", {Json{{"class", "VTVector2Distance"},
                                                            {"oneVariable", c.one},
                                                            {"towVariable", c.tow},
                                                            {"storeDistance", Json{{"var", "d"}}}}})});
    // The variable starts at -1, which no distance can be, so the cases that expect 0 pass only if
    // the action really stored its result.
    box["components"][0]["variables"] = Json::array({Json{{"name", "d"}, {"type", "float"}, {"value", -1}}});
    level.Boot({box});
    // Read straight after booting, so the action must have measured on entering its state.
    EXPECT_FLOAT_EQ(*level.Machine("Box")->variables.Get<float>("d"), c.distance) << c.what;
}

// From (0, 0) to (3, 4) is the root of 9 + 16, which is 5. With z counted, the 7 between 5 and -2
// would make it the root of 74, about 8.6. From (-1, -1) to (2, 3) the differences are again 3 and
// 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, VTVector2DistanceCases,
    ::testing::Values(DistanceCase{"z is ignored", Json::array({0, 0, 5}), Json::array({3, 4, -2}), 5.0f},
                      DistanceCase{"the same point", Json::array({1, 2, 3}), Json::array({1, 2, 9}), 0.0f},
                      DistanceCase{"both none: the origin twice", nullptr, nullptr, 0.0f},
                      DistanceCase{"negative coordinates", Json::array({-1, -1, 0}), Json::array({2, 3, 0}), 5.0f}));

// The FINISHED transition to "Done" is there as a trap: with everyFrame set the action must not
// finish, so the machine has to be in "Measure" at the end.
TEST(VTVector2Distance, EveryFrameFollowsTheVectorsAndNeverFinishes) {
    LevelFixture level;
    Json box = ObjectJson("Box", {StateJson("Measure",
                                            {Json{{"class", "VTVector2Distance"},
                                                  {"oneVariable", Json{{"var", "a"}}},
                                                  {"towVariable", Json::array({0, 0, 0})},
                                                  {"storeDistance", Json{{"var", "d"}}},
                                                  {"everyFrame", true}}},
                                            {{"FINISHED", "Done"}}),
                                   StateJson("Done")});
    box["components"][0]["variables"] = Json::array({Json{{"name", "d"}, {"type", "float"}, {"value", 0}},
                                                     Json{{"name", "a"}, {"type", "vector3"}, {"value", {3, 4, 0}}}});
    level.Boot({box});
    escape::StateMachine* m = level.Machine("Box");
    EXPECT_FLOAT_EQ(*m->variables.Get<float>("d"), 5.0f);
    // The vector changes between frames and one step must be enough to follow it: (6, 8) lies 10
    // from the origin, and its z of 1 is ignored.
    m->variables.Set<escape::Vec3>("a", escape::Vec3(6, 8, 1));
    level.Step();
    EXPECT_FLOAT_EQ(*m->variables.Get<float>("d"), 10.0f);
    EXPECT_EQ(m->ActiveStateName(), "Measure");
}

}  // namespace
}  // namespace leveltest
