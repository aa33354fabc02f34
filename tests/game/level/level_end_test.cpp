// Ending a level: the fixed order of events of VTGameWin and VTGameLose.
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/physics2d_raycaster.h"
#include "game/core/rz_director.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using escape::RZDirector;

// One way of ending a level. The action is the class name put into the scene file, and the events
// are compared as a whole list, so an extra, missing or swapped raise fails the case.
struct EndCase {
    const char* what;
    const char* action;
    bool picture;
    bool cameraCaster;  // the main camera carries a 2D ray caster
    std::vector<std::string> events;
};

class LevelEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEnd, RaisesItsEventsInTheFixedOrderAndLeavesTheLevelUntouchable) {
    const EndCase& c = GetParam();
    LevelFixture level;
    Json end = {{"class", c.action}};
    // Without a picture the "sprite" field is left out of the action altogether, rather than
    // written as an empty value.
    if (c.picture) end["sprite"] = "Sprites/White";
    // OPEN leads from Closed to End, and End is left by FINISHED, so reaching Over shows that the
    // ending action reported itself finished.
    level.Open({ObjectJson("Exit", {StateJson("Closed", {}, {{"OPEN", "End"}}), StateJson("End", {end}, {{"FINISHED", "Over"}}),
                                    StateJson("Over")})});
    // The log subscribes to the run's event manager, so it comes after Open. It is declared after
    // the level and thus destroyed first, while the run still exists. Since it is not cleared
    // after the first frame, that frame must raise none of the five tags.
    EventLog log({"GameTouchBan", "LevelWin", "RZUIUserData", "RZUIShow", "GameOver"});
    level.Step();
    escape::Physics2DRaycaster* caster = RZDirector::SP()->MainCamera()->GetComponent<escape::Physics2DRaycaster>();
    ASSERT_NE(caster, nullptr);
    if (!c.cameraCaster) {
        // The immediate form removes the component before OPEN is sent in this same frame. The
        // pointer is then cleared, because later checks use it to tell the cases apart.
        level.Run().Objects().DestroyImmediate(caster);
        caster = nullptr;
    }

    // No frame runs between this call and the checks, so all the events and the move to Over have
    // to happen inside SendEvent.
    level.Machine("Exit")->SendEvent("OPEN");
    EXPECT_EQ(log.Lines(), c.events) << c.what;
    EXPECT_EQ(level.StateOf("Exit"), "Over") << c.what;  // finished
    if (caster) {
        EXPECT_FALSE(caster->Enabled()) << c.what;
    }
    // The log line says only "sprite", whichever picture it was. The stored argument is therefore
    // compared with the loaded resource, which needs the resource loader to give the same object
    // for the same path.
    if (c.picture) {
        const auto& args = log.LastArgs("RZUIUserData");
        ASSERT_EQ(args.size(), 2u) << c.what;
        EXPECT_EQ(args[1].AsResource<escape::Sprite>(), level.Run().GetResources().Load<escape::Sprite>("Sprites/White"))
            << c.what;
    }
}

// A win raises LevelWin and uses the number 3, while a loss has no LevelWin and uses 4.
// RZUIUserData appears only with a picture, and comes before RZUIShow. A camera without a ray
// caster changes nothing in the sequence.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEnd,
    ::testing::Values(
        EndCase{"win with a picture", "VTGameWin", true, true,
                {"GameTouchBan(false)", "LevelWin()", "RZUIUserData(3, sprite)", "RZUIShow(3)", "GameOver()"}},
        EndCase{"win without a picture", "VTGameWin", false, true,
                {"GameTouchBan(false)", "LevelWin()", "RZUIShow(3)", "GameOver()"}},
        EndCase{"loss with a picture", "VTGameLose", true, true,
                {"GameTouchBan(false)", "RZUIUserData(4, sprite)", "RZUIShow(4)", "GameOver()"}},
        EndCase{"loss without a picture", "VTGameLose", false, true, {"GameTouchBan(false)", "RZUIShow(4)", "GameOver()"}},
        EndCase{"win on a camera without a ray caster", "VTGameWin", false, false,
                {"GameTouchBan(false)", "LevelWin()", "RZUIShow(3)", "GameOver()"}}));

TEST(LevelEnd, ObjectsOfTheLevelCannotBeTouchedAfterwards) {
    LevelFixture level;
    Json door = ObjectJson(
        "Door", {StateJson("Armed", {Json{{"class", "VTClickEvent"}, {"EventTarget", "self"}, {"Event", "TAP"}}},
                           {{"TAP", "Counted"}, {"WIN", "Won"}}),
                 StateJson("Counted", {Json{{"class", "IntAdd"}, {"intVariable", Json{{"var", "clicks"}}}}},
                           {{"FINISHED", "Armed"}}),
                 StateJson("Won", {Json{{"class", "VTGameWin"}}}, {{"FINISHED", "Armed"}})});
    // ObjectJson puts the machine first among the components, so index 0 is where the counter
    // variable belongs.
    door["components"][0]["variables"] = Json::array({Json{{"name", "clicks"}, {"type", "int"}, {"value", 0}}});
    level.Boot({door});
    // The tap goes from Armed to Counted, which adds 1 and returns to Armed through FINISHED. It
    // also proves that this point hits the door, so the same tap failing later is due to the win.
    level.Tap(0, 0);
    EXPECT_EQ(*level.Machine("Door")->variables.Get<int>("clicks"), 1);
    level.Machine("Door")->SendEvent("WIN");
    ASSERT_EQ(level.StateOf("Door"), "Armed");  // listening again, but the camera no longer casts
    level.Tap(0, 0);
    EXPECT_EQ(*level.Machine("Door")->variables.Get<int>("clicks"), 1);
}

}  // namespace
}  // namespace leveltest
