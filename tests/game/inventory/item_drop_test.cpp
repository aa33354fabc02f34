/*
 * Runs whole drag gestures from the bag onto targets in a level and checks what each side ends up
 * with: the target's state machines, the bag strip and the dragged visual. Each test writes a
 * level scene, boots it, picks up item 8 and then drives the finger through Down, Move and Up,
 * each of which also runs a frame. The scene and the asset files must be written before the boot.
 * Strip entries read as item id, x and count, with "hidden" added while the slot is not shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/fsm/fsm_variables.h"
#include "engine/fsm/state_machine.h"
#include "game/inventory/vt_bag_actions.h"
#include "game/ui/rz_event_trigger_listener.h"
#include "tests/game/inventory/bag_world.h"

namespace escape {
namespace {

using testing::BagWorld;
using testing::InventoryWorld;
using Strip = std::vector<std::string>;

// A level: "Door" at (2, 0) and "door" at (-2, 0), each with a machine "Door"
// whose state "Locked" makes it a drop target (VTItemDrop with the given
// parameters) and moves to "Open" on OPENED, and a machine "Lock" holding the
// int itemId; the triggers "Glow" and "Glint" overlap around (0, 2.5).
std::string LevelJson(bool isDeleteItem, const std::string& fsmName, const std::string& variable = "itemId",
                      const std::string& openActions = "") {
    // Both targets come from here and differ only in name and x, so a different outcome on them
    // can only come from the name or the place. The machine is called "Door" on "door" too. An
    // empty fsmName is written as JSON null, while openActions is pasted in as it stands: it must
    // be empty, giving an empty action list, or hold complete JSON objects.
    auto target = [&](const std::string& name, float x) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "components": [
          {"class": "BoxCollider2D", "size": [1.5, 3]},
          {"class": "StateMachine", "fsmName": "Door", "startState": "Locked", "states": [
            {"name": "Locked", "actions": [{"class": "VTItemDrop", "fsmName": )" +
               (fsmName.empty() ? std::string("null") : "\"" + fsmName + "\"") + R"(, "variableName": ")" + variable +
               R"(", "isDeleteItem": )" + (isDeleteItem ? "true" : "false") + R"(, "Event": "OPENED"}],
             "transitions": [{"event": "OPENED", "to": "Open"}]},
            {"name": "Open", "actions": [)" + openActions + R"(]}]},
          {"class": "StateMachine", "fsmName": "Lock", "variables": [{"name": "itemId", "type": "int", "value": 0}],
           "states": [{"name": "Idle"}]}]})";
    };
    auto trigger = [](const std::string& name, float x) {
        return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 2.5, 0], "components": [{"class": "BoxCollider2D", "size": [1, 1], "isTrigger": true}]})";
    };
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"class": "Camera", "orthographicSize": 5.68}]},
      )" + target("Door", 2) + ",\n" + target("door", -2) + ",\n" + trigger("Glow", 0) + ",\n" +
           trigger("Glint", 0.4f) + "]}";
}

struct ItemDropFixture : ::testing::Test {
    BagWorld world;

    // Only files are written here; the boot is left to Play or to the test, which first has to
    // choose its level.
    void SetUp() override {
        // Item 8's visual carries a trigger collider and the trigger animation,
        // and an image left hittable: the drag must still land on what lies under it.
        world.assets.Write("Resources/Drags/Key.json", R"({"root": {"name": "Key", "layer": 5,
            "rect": {"sizeDelta": [60, 60]},
            "components": [{"class": "Image"}, {"class": "VTItemDragEntry"},
              {"class": "BoxCollider2D", "size": [60, 60], "isTrigger": true},
              {"class": "Animator", "layers": [{"name": "Base", "defaultState": "Idle", "states": [
                {"name": "Idle"}, {"name": "Lit", "clip": {"length": 100}}, {"name": "Dim", "clip": {"length": 100}}]}]},
              {"class": "VTItemDragTriggerAnimate", "EnterAnimateName": "Lit", "ExitAnimateName": "Dim"}]}})");
        std::string items = BagWorld::kItems;
        const std::string from = R"("CustomPrefab": "", "Triggers")";
        // Replaces the first match only. If the table's text changes and nothing matches, find
        // returns npos and replace throws std::out_of_range, so the tests fail instead of running
        // with the plain picture.
        items.replace(items.find(from), from.size(), R"("CustomPrefab": "Drags/Key", "Triggers")");
        world.assets.Write("Resources/Configs/BagItemCfg.json", items);
    }

    // Starts from a fresh boot with exactly one of item 8 in the bag. The final assertion leaves
    // only this method, so a caller carries on even when it fails.
    void Play(bool isDeleteItem, const std::string& fsmName, const std::string& variable = "itemId") {
        world.WriteScene("Level", LevelJson(isDeleteItem, fsmName, variable));
        world.BootLevel();
        world.PickUp(8);
        ASSERT_EQ(BagWorld::Strip(), Strip{"8x1"});
    }
    // Searches through state machines, so it finds only objects that have one. The comparison is
    // case-sensitive, which keeps "Door" and "door" apart; a name that is not there gives null,
    // which the helpers below do not check for.
    static SceneObject* Object(const std::string& name) {
        SceneObject* found = nullptr;
        RunContext::Current().Objects().ForEachComponentOfType<StateMachine>([&](StateMachine* m) {
            if (m->Owner()->Name() == name) found = m->Owner();
        });
        return found;
    }
    static std::string DoorState(const std::string& name = "Door") {
        return StateMachine::FindOn(Object(name), "Door")->ActiveStateName();
    }
    // Stays 0, the value in the scene, until a drop stores the item's id; 8 therefore means the
    // target was told about the item.
    static int LockedId(const std::string& name = "Door") {
        return *StateMachine::FindOn(Object(name), "Lock")->FindVariable("itemId", FsmVarType::Int)->As<int>();
    }
    // Pulls the item out of its slot and carries it to the screen point `to`.
    void Carry(int id, Vec2 to) {
        Vec2 from = InventoryWorld::ScreenOf(*BagWorld::Slot(id)->Owner());
        // Four moves of 20 pixels straight up: a sideways pull would scroll the bag instead of
        // lifting the item. The slot's position is read beforehand, while the slot is still
        // showing.
        world.Pull(from, from + Vec2(0, 80), 4);
        ASSERT_NE(DragManager::SP().CurDrag(), nullptr);
        world.Move(to);
    }
    void DropOn(int id, Vec2 world_) {
        // For example, world (2, 0) is screen (520, 568), the middle of Door, whose collider spans
        // x 1.25 to 2.75.
        Vec2 to = InventoryWorld::ScreenOfWorld(world_);
        Carry(id, to);
        world.Up(to);
        world.Step();
    }
};

TEST_F(ItemDropFixture, DropTable) {
    struct Row {
        const char* what;
        bool isDeleteItem;
        std::string fsmName;
        std::string variable;
        Vec2 on;
        std::string doorState;
        int lockedId;
        Strip bag;
    };
    // The two wrong names end differently: a missing machine refuses the whole drop and the item
    // returns, while a missing variable still opens the door and consumes the item, only leaving
    // itemId at 0.
    const std::vector<Row> rows = {
        {"a consuming drop on Door", true, "Lock", "itemId", {2, 0}, "Open", 8, {}},
        {"a drop on Door that keeps the item", false, "Lock", "itemId", {2, 0}, "Open", 8, {"8x1"}},
        {"a consuming drop without a machine to tell", true, "", "itemId", {2, 0}, "Open", 0, {}},
        {"a machine name the target lacks", true, "Nope", "itemId", {2, 0}, "Locked", 0, {"8x1"}},
        {"a variable the machine lacks", true, "Lock", "nope", {2, 0}, "Open", 0, {}},
        {"lower-case door", true, "Lock", "itemId", {-2, 0}, "Locked", 0, {"8x1"}},
        {"nothing", true, "Lock", "itemId", {0, -3}, "Locked", 0, {"8x1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Boots the level again for each row, so an opened door or a consumed item does not carry
        // over to the next.
        Play(row.isDeleteItem, row.fsmName, row.variable);
        DropOn(8, row.on);
        EXPECT_EQ(DragManager::SP().CurDrag(), nullptr);
        // The row for "nothing" has x = 0 and so checks Door, which must be untouched.
        std::string target = row.on.x < 0 ? "door" : "Door";
        EXPECT_EQ(DoorState(target), row.doorState);
        EXPECT_EQ(LockedId(target), row.lockedId);
        EXPECT_EQ(BagWorld::Strip(), row.bag);
        EXPECT_EQ(RunContext::Current().Objects().FindObjectOfType<VTItemDragEntry>(), nullptr);
    }
}

TEST_F(ItemDropFixture, TheLastOfAnItemIsHiddenWhileDraggedAndComesBackWithCountOne) {
    Play(true, "Lock");
    Vec2 nowhere = InventoryWorld::ScreenOfWorld({0, -3});
    Carry(8, nowhere);
    // The slot stays in the strip at count zero, so the item has a place to come back to.
    EXPECT_EQ(BagWorld::Strip(), Strip{"8x0 hidden"});
    world.Up(nowhere);
    EXPECT_EQ(BagWorld::Strip(), Strip{"8x1"});
    EXPECT_EQ(BagWorld::Label(8), "");
}

TEST_F(ItemDropFixture, TheTargetStopsTakingItemsWhenItsStateIsLeft) {
    Play(false, "Lock");
    DropOn(8, {2, 0});
    ASSERT_EQ(DoorState(), "Open");
    auto* drop = Object("Door")->GetComponent<VTItemDropComponent>();
    ASSERT_NE(drop, nullptr);
    // The component outlives the state; leaving Locked only switches off its hit test and removes
    // its handler. Both matter, because the object may still be hit through another filter, as the
    // end of this test shows.
    EXPECT_FALSE(drop->RaycasetValid);
    EXPECT_TRUE(drop->OnDropHandle.Empty());
    *StateMachine::FindOn(Object("Door"), "Lock")->FindVariable("itemId", FsmVarType::Int)->As<int>() = 0;
    // itemId was set back to 0 first; it still held 8 from the first drop, so a second write would
    // otherwise go unnoticed.
    DropOn(8, {2, 0});
    EXPECT_EQ(LockedId(), 0);
    EXPECT_EQ(BagWorld::Strip(), Strip{"8x1"});
    // Another filter keeps the Door hittable: the drop is judged true, but no
    // handler takes the item, so it goes back.
    Object("Door")->AddComponent<RZEventTriggerListener>();
    DropOn(8, {2, 0});
    EXPECT_EQ(LockedId(), 0);
    EXPECT_EQ(DoorState(), "Open");
    EXPECT_EQ(BagWorld::Strip(), Strip{"8x1"});
}

// The drop itself wins the level: the drag ends with the level and the item,
// though not consumed, does not go back.
TEST_F(ItemDropFixture, ADropThatWinsTheLevelGivesNothingBack) {
    // Open's action runs while the drop is still being handled. With isDeleteItem false the same
    // drop would normally leave "8x1", as in DropTable.
    world.WriteScene("Level", LevelJson(false, "Lock", "itemId", R"({"class": "VTGameWin"})"));
    world.BootLevel();
    world.PickUp(8);
    DropOn(8, {2, 0});
    EXPECT_EQ(DoorState(), "Open");
    EXPECT_EQ(DragManager::SP().CurDrag(), nullptr);
    EXPECT_EQ(BagWorld::Strip(), Strip{"8x0 hidden"});
    EXPECT_EQ(RunContext::Current().Objects().FindObjectOfType<VTItemDragEntry>(), nullptr);
}

TEST_F(ItemDropFixture, EndingTheLevelDuringADragGivesNothingBack) {
    Play(true, "Lock");
    Carry(8, InventoryWorld::ScreenOfWorld({2, 0}));
    DragManager::SP().ForceDestroy();
    // The finger is released over Door, yet no drag is left to drop, so the door stays Locked.
    world.Up(InventoryWorld::ScreenOfWorld({2, 0}));
    world.Step();
    EXPECT_EQ(BagWorld::Strip(), Strip{"8x0 hidden"});
    EXPECT_EQ(DoorState(), "Locked");
    EXPECT_EQ(RunContext::Current().Objects().FindObjectOfType<VTItemDragEntry>(), nullptr);
}

// Item 8 lists Glow and Glint: crossing both plays Lit once on entering the
// first and Dim once on leaving the last.
TEST_F(ItemDropFixture, TriggerAnimationOverTwoOverlappingTriggers) {
    Play(true, "Lock");
    Carry(8, InventoryWorld::ScreenOfWorld({-1.5f, 2.5f}));
    auto* visual = RunContext::Current().Objects().FindObjectOfType<VTItemDragTriggerAnimate>();
    ASSERT_NE(visual, nullptr);
    Animator* animator = visual->GetComponent<Animator>();
    std::vector<std::string> plays;
    std::string last = "Idle";
    float lastTime = 0;
    // Counts a play when the state's name changes or its time runs backwards, so a second Lit
    // straight after the first is noticed too. The clips' length of 100 keeps them from ending
    // during the walk.
    auto watch = [&] {
        AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (info.name != last || info.normalizedTime < lastTime) plays.push_back(info.name);
        last = info.name;
        lastTime = info.normalizedTime;
    };
    watch();
    // Glow spans x -0.5 to 0.5 and Glint -0.1 to 0.9, so there is no gap between them. The walk
    // starts left of both and ends right of both; leaving Glow while still inside Glint must not
    // play Dim.
    for (float x : {-1.0f, -0.3f, 0.0f, 0.2f, 0.5f, 0.9f, 1.4f, 2.5f}) {
        world.Move(InventoryWorld::ScreenOfWorld({x, 2.5f}));
        world.Step();
        watch();
    }
    EXPECT_EQ(plays, (std::vector<std::string>{"Lit", "Dim"}));
    EXPECT_EQ(visual->m_Count, 0);
}

}  // namespace
}  // namespace escape
