// The bag's state actions in a level's machines, driven by taps and frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fsm/state_machine.h"
#include "game/ui/rz_event_trigger_listener.h"
#include "tests/game/inventory/bag_world.h"

namespace escape {
namespace {

using testing::BagWorld;
using testing::InventoryWorld;
using Strip = std::vector<std::string>;

// "Coin" at (0, 2): a tap in "Lying" picks up item 3 and moves to "Taken",
// which deletes one of item 5; "Gears" gives item 5 at once, three times over
// its states; "Bin" at (-2, 2) deletes the whole pile of 5 when tapped.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera", "orthographicSize": 5.68}]},
  {"name": "Gears", "components": [{"class": "StateMachine", "startState": "A", "states": [
    {"name": "A", "actions": [{"class": "VTPickUpItem", "ItemID": 5, "IsExecute": true}], "transitions": [{"event": "FINISHED", "to": "B"}]},
    {"name": "B", "actions": [{"class": "VTPickUpItem", "ItemID": 5, "IsExecute": true}], "transitions": [{"event": "FINISHED", "to": "C"}]},
    {"name": "C", "actions": [{"class": "VTPickUpItem", "ItemID": 5, "IsExecute": true, "PickUpEvent": "NEVER"}],
     "transitions": [{"event": "NEVER", "to": "A"}]}]}]},
  {"name": "Coin", "position": [0, 2, 0], "components": [{"class": "BoxCollider2D"},
    {"class": "StateMachine", "startState": "Lying", "states": [
      {"name": "Lying", "actions": [{"class": "VTPickUpItem", "ItemID": 3, "PickUpEvent": "TAKEN"}],
       "transitions": [{"event": "TAKEN", "to": "Taken"}]},
      {"name": "Taken", "actions": [{"class": "VTDeleteBagItem", "itemID": 5, "deleteAll": false}]}]}]},
  {"name": "Bin", "position": [-2, 2, 0], "components": [{"class": "BoxCollider2D"},
    {"class": "StateMachine", "startState": "Idle", "states": [
      {"name": "Idle", "actions": [{"class": "ClickEvent", "eventTarget": "self", "sendEvent": "EMPTY"}],
       "transitions": [{"event": "EMPTY", "to": "Empty"}]},
      {"name": "Empty", "actions": [{"class": "VTDeleteBagItem", "itemID": 5, "deleteAll": true}]}]}]}]})";

struct BagActions : ::testing::Test {
    BagWorld world;
    void SetUp() override {
        world.WriteScene("Level", kLevel);
        world.BootIntoLevel("Level");
    }
    // Confirms every presentation waiting.
    void ConfirmAll() {
        world.Step();
        for (int i = 0; i < 10 && BagWorld::Bag()->m_IsShowing; ++i) {
            world.TapOk();
            world.Step();
        }
    }
    void TapWorld(Vec2 p) {
        Vec2 s = InventoryWorld::ScreenOfWorld(p);
        world.Down(s);
        world.Up(s);
    }
    static std::string State(const std::string& name) {
        std::string state;
        RunContext::Current().Objects().ForEachComponentOfType<StateMachine>([&](StateMachine* m) {
            if (m->Owner()->Name() == name) state = m->ActiveStateName();
        });
        return state;
    }
};

TEST_F(BagActions, PickUpsAtOnceAndOnATapThenDeletions) {
    ConfirmAll();
    EXPECT_EQ(BagWorld::Strip(), Strip{"5x3"});
    EXPECT_EQ(State("Gears"), "C");  // an executed pick-up sends no event

    TapWorld({0, 2});
    EXPECT_EQ(State("Coin"), "Taken");
    ConfirmAll();
    EXPECT_EQ(BagWorld::Strip(), (Strip{"5x2", "3x1"}));

    // Left: the coin's listener no longer takes taps.
    TapWorld({0, 2});
    ConfirmAll();
    EXPECT_EQ(BagWorld::Strip(), (Strip{"5x2", "3x1"}));

    TapWorld({-2, 2});
    EXPECT_EQ(BagWorld::Strip(), Strip{"3x1"});
}

}  // namespace
}  // namespace escape
