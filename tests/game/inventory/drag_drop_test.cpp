#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/collider2d.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/inventory/drag_component.h"
#include "game/inventory/drag_entry_component.h"
#include "game/inventory/drop_component.h"
#include "game/inventory/i_drag.h"
#include "tests/game/inventory/inventory_world.h"

namespace escape {
namespace {

using testing::InventoryWorld;

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A visual that records how its drag ended.
class RecordingEntry : public UIDragEntry {
public:
    void OnDrop(bool isDrop, DragDataInfo&) override { Log().push_back(isDrop ? "entry.drop" : "entry.back"); }
    void ForceDestroy() override { Log().push_back("entry.force"); }
};

// A drag source that makes a RecordingEntry under the layer it is given.
class TestDragSource : public Component, public IDrag {
public:
    SceneObject* layer = nullptr;
    std::shared_ptr<DragDataInfo> StartDrag() override {
        SceneObject* visual = RunContext::Current().CreateObject("Visual", true);
        visual->SetParent(layer, false);
        auto drag = std::make_shared<DragDataInfo>();
        drag->DragEntry = visual->AddComponent<RecordingEntry>();
        drag->Data = std::make_shared<std::string>("payload");
        Log().push_back("source.start");
        return drag;
    }
};

// A target that takes drags when `accept` is set; optionally ends the drag from its handler.
class TestDrop : public DropComponent {
public:
    bool accept = true;
    bool forceDestroyOnDrop = false;
    bool DropJudge(DragDataInfo& drag) override {
        Log().push_back(Name() + ".judge " + *drag.DataAs<std::string>());
        return accept;
    }
    void OnDrop(DragDataInfo&) override {
        Log().push_back(Name() + ".drop");
        if (forceDestroyOnDrop) DragManager::SP().ForceDestroy();
    }
};

// A horizontal bag strip at the bottom of the canvas with two slots; world
// objects: a target "Door" at (2, 0), a "Shelf" whose drop component is on the
// parent of the collider "Book" at (-2, 0), and a plain "Wall" at (0, 3).
struct DragFixture : ::testing::Test {
    InventoryWorld world;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    SceneObject* slot = nullptr;
    SceneObject* layer = nullptr;
    TestDrop* door = nullptr;
    TestDrop* shelf = nullptr;
    ScrollRectDragComponent* handle = nullptr;

    void SetUp() override {
        Log().clear();
        world.Boot();
        RunContext& run = world.Run();
        SceneObject* canvas = world.Canvas();
        layer = world.AddRect("DragLayer", canvas, {}, {640, 1136});
        SceneObject* view = world.AddRect("Bag", canvas, {0, -468}, {600, 150});
        view->AddComponent<Image>();
        SceneObject* c = world.AddRect("Content", view, {0, 0}, {1200, 150});
        content = c->GetRectTransform();
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->inertia = false;
        slot = world.AddRect("Slot", c, {-200, 0}, {120, 120});
        slot->AddComponent<Image>();
        slot->AddComponent<TestDragSource>()->layer = layer;
        handle = slot->AddComponent<ScrollRectDragComponent>();

        SceneObject* d = run.CreateObject("Door");
        d->GetTransform()->SetPosition({2, 0, 0});
        d->AddComponent<BoxCollider2D>();
        door = d->AddComponent<TestDrop>();
        SceneObject* s = run.CreateObject("Shelf");
        s->GetTransform()->SetPosition({-2, 0, 0});
        shelf = s->AddComponent<TestDrop>();
        SceneObject* book = run.CreateObject("Book");
        book->SetParent(s, false);
        book->AddComponent<BoxCollider2D>();
        SceneObject* wall = run.CreateObject("Wall");
        wall->GetTransform()->SetPosition({0, 3, 0});
        wall->AddComponent<BoxCollider2D>();
        world.Step();
    }

    Vec2 SlotScreen() const { return InventoryWorld::ScreenOf(*slot); }
    float ContentX() const { return content->anchoredPosition.x; }
    bool Dragging() const { return DragManager::SP().CurDrag() != nullptr; }
    // Lifts the item: a pull straight up from the slot, then over to `to`.
    void LiftTo(Vec2 to) {
        Vec2 from = SlotScreen();
        world.Pull(from, from + Vec2(0, 80), 4);
        ASSERT_TRUE(Dragging());
        world.Move(to);
    }
};

TEST_F(DragFixture, HandleFindsItsSourceAndTheScrollViewAbove) {
    EXPECT_EQ(handle->m_ScrollRect.Get(), scroll);
    EXPECT_NE(handle->m_IDrag, nullptr);
    EXPECT_FLOAT_EQ(handle->m_Threshold, 55);
}

TEST_F(DragFixture, SidewaysMoveScrollsTheBagWithoutADrag) {
    float x0 = ContentX();
    Vec2 from = SlotScreen();
    world.Pull(from, from + Vec2(-150, 0), 5);
    EXPECT_FALSE(Dragging());
    // The scroll view follows from where the event system began the drag.
    EXPECT_LT(ContentX(), x0 - 100);
    world.Up(from + Vec2(-150, 0));
    EXPECT_TRUE(Log().empty());
}

TEST_F(DragFixture, VerticalPullLiftsTheItemAndTheBagStopsScrolling) {
    float x0 = ContentX();
    Vec2 from = SlotScreen();
    world.Pull(from, from + Vec2(0, 60), 3);
    ASSERT_TRUE(Dragging());
    EXPECT_EQ(Log(), std::vector<std::string>{"source.start"});
    EXPECT_FALSE(scroll->Dragging());
    // The rest of the gesture moves the visual, not the bag.
    world.Move(from + Vec2(-200, 60));
    world.Move(from + Vec2(-250, 300));
    EXPECT_NEAR(ContentX(), x0, 0.5f);
    SceneObject* visual = DragManager::SP().CurDrag()->DragEntry->Owner();
    world.Step();  // a frame of layout: the rect stays where the finger is
    Vec3 p = visual->GetTransform()->LocalPosition();
    Vec2 local(p.x, p.y);
    // The layer fills the canvas, so its local point is the screen point from the centre.
    Vec2 expected = from + Vec2(-250, 300) - Vec2(320, 568);
    EXPECT_NEAR(local.x, expected.x, 0.5f);
    EXPECT_NEAR(local.y, expected.y, 0.5f);
}

// The pull is measured from where the finger went down, in screen pixels.
TEST_F(DragFixture, PullThresholdTable) {
    struct Row {
        float dy;
        int steps;
        bool lifts;
    };
    for (Row row : {Row{54, 1, false}, Row{54, 6, false}, Row{55, 1, true}, Row{55, 6, true},
                    Row{-55, 5, true}, Row{-54, 5, false}}) {
        SCOPED_TRACE("pull " + std::to_string(row.dy) + " in " + std::to_string(row.steps) + " moves");
        Log().clear();
        Vec2 from = SlotScreen();
        world.Pull(from, from + Vec2(0, row.dy), row.steps);
        EXPECT_EQ(Dragging(), row.lifts);
        // Short of the threshold the scroll view has the gesture.
        EXPECT_EQ(scroll->Dragging(), !row.lifts);
        world.Up(from + Vec2(0, row.dy));
        EXPECT_FALSE(Dragging());
        EXPECT_FALSE(scroll->Dragging());
        world.Step(30);
    }
}

TEST_F(DragFixture, DropOutcomeTable) {
    struct Row {
        const char* over;
        Vec2 world;
        bool doorAccepts;
        std::vector<std::string> log;
    };
    const std::vector<Row> rows = {
        {"the accepting target", {2, 0}, true, {"source.start", "Door.judge payload", "Door.drop", "entry.drop"}},
        {"a refusing target", {2, 0}, false, {"source.start", "Door.judge payload", "entry.back"}},
        {"a collider whose parent holds the drop component", {-2, 0}, true, {"source.start", "entry.back"}},
        {"an object without a drop component", {0, 3}, true, {"source.start", "entry.back"}},
        {"nothing", {0, -2.5f}, true, {"source.start", "entry.back"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.over);
        Log().clear();
        door->accept = row.doorAccepts;
        Vec2 to = InventoryWorld::ScreenOfWorld(row.world);
        LiftTo(to);
        world.Up(to);
        EXPECT_EQ(Log(), row.log);
        EXPECT_FALSE(Dragging());
        world.Step(30);
    }
}

TEST_F(DragFixture, OnlyTheFirstTouchEndsADrag) {
    world.Run().GetInput().SetMultiTouchEnabled(true);
    Vec2 door = InventoryWorld::ScreenOfWorld({2, 0});
    LiftTo(door);
    world.Down({100, 900}, 1);
    world.Up({100, 900}, 1);
    world.Step();
    EXPECT_TRUE(Dragging());
    EXPECT_EQ(Log(), std::vector<std::string>{"source.start"});
    world.Up(door);
    EXPECT_EQ(Log(), (std::vector<std::string>{"source.start", "Door.judge payload", "Door.drop", "entry.drop"}));
}

TEST_F(DragFixture, ForceDestroyEndsTheDragWithoutADrop) {
    Vec2 door = InventoryWorld::ScreenOfWorld({2, 0});
    LiftTo(door);
    DragManager::SP().ForceDestroy();
    EXPECT_FALSE(Dragging());
    world.Up(door);
    EXPECT_EQ(Log(), (std::vector<std::string>{"source.start", "entry.force"}));
    DragManager::SP().ForceDestroy();  // nothing in progress: nothing happens
    EXPECT_EQ(Log().size(), 2u);
}

// A drop handler that ends the level ends the drag: the visual was told to go
// and is not told of a drop as well.
TEST_F(DragFixture, DropHandlerThatEndsTheDragLeavesTheVisualForceDestroyed) {
    door->forceDestroyOnDrop = true;
    Vec2 to = InventoryWorld::ScreenOfWorld({2, 0});
    LiftTo(to);
    world.Up(to);
    EXPECT_EQ(Log(), (std::vector<std::string>{"source.start", "Door.judge payload", "Door.drop", "entry.force"}));
    EXPECT_FALSE(Dragging());
}

}  // namespace
}  // namespace escape
