/*
 * Drives the bag with raised events, stepped frames and taps on OK, and compares the strip as text
 * such as "5x3" for three of item 5. A pick-up passes through three stages: the event queues it, a
 * later frame shows it in the detail panel, and the OK tap puts it into the strip.
 * BagWorld::PickUp runs all three, while the tests concerned with timing raise the event and step
 * by themselves. Tests that work through a table boot the level again for each row, so that no row
 * sees the items of the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/inventory/bag_world.h"

namespace escape {
namespace {

using testing::BagWorld;
using Strip = std::vector<std::string>;

struct BagFixture : ::testing::Test {
    BagWorld world;
    void SetUp() override { world.BootLevel(); }
};

TEST_F(BagFixture, TheHudLinksTheBagAndTheAtlasIsLoaded) {
    ASSERT_NE(BagWorld::Bag()->View(), nullptr);
    EXPECT_NE(VTAtlasManager::SP().GetSprite("item_key"), nullptr);
    // The atlas name is optional. A wrong atlas or an unknown sprite gives null, and after
    // RemoveAtlas the sprite that was found above is gone as well.
    EXPECT_NE(VTAtlasManager::SP().GetSprite("item_key", "ItemAtlas"), nullptr);
    EXPECT_EQ(VTAtlasManager::SP().GetSprite("item_key", "OtherAtlas"), nullptr);
    EXPECT_EQ(VTAtlasManager::SP().GetSprite("no_such_sprite"), nullptr);
    VTAtlasManager::SP().RemoveAtlas(VTAtlasManager::kItemAtlas);
    EXPECT_EQ(VTAtlasManager::SP().GetSprite("item_key"), nullptr);
}

// Counts the detail panel's show requests.
struct ShowCounter {
    int shows = 0;
    // Registers the counter by address, so the destructor has to withdraw it. As a local of the
    // test it goes before the fixture's world does.
    ShowCounter() { RZEventManager::SP().AddEvent<&ShowCounter::OnShow>(RZUIEvent::UIShow, this); }
    ~ShowCounter() { RZEventManager::SP().RemoveAllEvent(this); }
    void OnShow(const std::string&, RZArgs args) {
        // Show requests for other panels, such as the HUD, reach this handler too and are left out
        // by the id in the first argument.
        if (!args.empty() && args[0].AsInt() == VTUIConfig::BagItemPanel) ++shows;
    }
};

TEST_F(BagFixture, PickUpsInOneFrameArePresentedOneAfterAnother) {
    ShowCounter counter;
    // All three are raised before any frame is stepped, so they have to wait in the queue
    // together.
    for (int id : {3, 5, 7}) BagWorld::Raise(VTEvent::PickUpItem, {RZArg(id)});
    EXPECT_EQ(BagWorld::Shown(), "");  // a frame first
    world.Step();
    EXPECT_EQ(BagWorld::Shown(), "item_coin");
    // One request, and the one the UI manager repeats once it has loaded the panel.
    EXPECT_EQ(counter.shows, 2);
    EXPECT_TRUE(BagWorld::Bag()->m_IsShowing);
    EXPECT_EQ(BagWorld::Strip(), Strip{});

    // The tap files the item and closes the panel without a further step by the test. The next
    // item in the queue needs another frame before it appears.
    world.TapOk();
    EXPECT_EQ(BagWorld::Strip(), Strip{"3x1"});
    EXPECT_EQ(BagWorld::Shown(), "");
    world.Step();  // 5 waited for the OK and comes a frame later
    EXPECT_EQ(BagWorld::Shown(), "item_gear");
    world.TapOk();
    world.Step();
    EXPECT_EQ(BagWorld::Shown(), "item_rope");
    EXPECT_TRUE(BagWorld::Bag()->m_IsShowing);
    world.TapOk();
    world.Step();
    EXPECT_EQ(BagWorld::Strip(), (Strip{"3x1", "5x1", "7x1"}));
    EXPECT_EQ(BagWorld::Shown(), "");
    EXPECT_FALSE(BagWorld::Bag()->m_IsShowing);
    EXPECT_TRUE(BagWorld::Bag()->m_queue.empty());
}

TEST_F(BagFixture, ThePanelOpensUnderTheHudAndScalesItsBoxIn) {
    // Raised by hand because PickUp would step past the opening, and the box has to be caught
    // while its scale is still below 0.5.
    BagWorld::Raise(VTEvent::PickUpItem, {RZArg(3)});
    world.Step();
    BagItemPanel* view = BagWorld::Panel()->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Owner()->Parent()->Name(), "GameUI");
    EXPECT_LT(view->box->LocalScale().x, 0.5f);
    EXPECT_TRUE(BagWorld::Panel()->UserData().IsNull());
    world.Step(30);
    EXPECT_NEAR(view->box->LocalScale().x, 1, 1e-4);
}

TEST_F(BagFixture, WithoutAHudToTakeItThePanelGoesOnTheCanvas) {
    // Withdraws the HUD's handler for taking panels, so nothing moves the detail panel under the
    // HUD. Picking up works all the same.
    RZEventManager::SP().RemoveEvent(VTEvent::VTUI_GameUI_AddChild, RZUIMananger::SP().GetUICtrl(VTUIConfig::GameUI));
    world.Step();
    world.PickUp(3);
    SceneObject* parent = BagWorld::Panel()->View()->Owner()->Parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Name(), "RZUICanvas");
    EXPECT_EQ(BagWorld::Strip(), Strip{"3x1"});
}

TEST_F(BagFixture, PileCountsAndLabels) {
    struct Row {
        int pickUps;
        int count;
        std::string label;
    };
    // Item 6 piles up to 3; a fourth is lost after its presentation.
    for (Row row : {Row{1, 1, ""}, Row{2, 2, "2"}, Row{3, 3, "3"}, Row{4, 3, "3"}}) {
        SCOPED_TRACE(row.pickUps);
        world.BootLevel();
        // Item 6 has a pile limit of 3. The fourth PickUp still goes through its presentation, but
        // the count stays at 3. A pile of one shows no label.
        for (int i = 0; i < row.pickUps; ++i) world.PickUp(6);
        EXPECT_EQ(BagWorld::Strip(), Strip{"6x" + std::to_string(row.count)});
        EXPECT_EQ(BagWorld::Label(6), row.label);
    }
}

TEST_F(BagFixture, ANonPileItemIsNotAddedTwice) {
    world.PickUp(3);
    world.PickUp(3);
    EXPECT_EQ(BagWorld::Strip(), Strip{"3x1"});
}

TEST_F(BagFixture, CombinationTakesItsIngredientsAndPresentsTheProduct) {
    world.PickUp(2);
    world.PickUp(1);  // one of 2 only: nothing happens
    EXPECT_EQ(BagWorld::Strip(), (Strip{"2x1", "1x1"}));
    EXPECT_EQ(BagWorld::Shown(), "");
    // The recipe needs one of item 1 and two of item 2. The third pick-up completes it, and both
    // ingredients leave the strip before the torch is confirmed. The torch itself enters with its
    // own OK.
    world.PickUp(2);  // the last ingredient
    EXPECT_EQ(BagWorld::Strip(), Strip{});
    EXPECT_EQ(BagWorld::Shown(), "item_torch");
    world.TapOk();
    world.Step();
    EXPECT_EQ(BagWorld::Strip(), Strip{"4x1"});
}

TEST_F(BagFixture, CombinationLeavesWhatItDoesNotUse) {
    // Three of item 2 are held and the recipe uses two, so 3 - 2 = 1 stays, and its label is
    // hidden again.
    for (int i = 0; i < 3; ++i) world.PickUp(2);
    world.PickUp(1);
    EXPECT_EQ(BagWorld::Shown(), "item_torch");
    EXPECT_EQ(BagWorld::Strip(), Strip{"2x1"});
    EXPECT_EQ(BagWorld::Label(2), "");
}

TEST_F(BagFixture, DeleteItemTable) {
    struct Row {
        const char* what;
        std::vector<RZArg> args;
        Strip after;
    };
    // Each row starts from "3x1", "5x3". The second argument chooses between one piece (false) and
    // the whole pile (true), and without it nothing is removed. Deleting an absent item changes
    // nothing.
    const std::vector<Row> rows = {
        {"one of the pile", {RZArg(5), RZArg(false)}, {"3x1", "5x2"}},
        {"the whole pile", {RZArg(5), RZArg(true)}, {"3x1"}},
        {"an item not in the bag", {RZArg(7), RZArg(true)}, {"3x1", "5x3"}},
        {"a consuming drop's one argument leaves the count", {RZArg(5)}, {"3x1", "5x3"}},
        {"the last of a single item", {RZArg(3), RZArg(false)}, {"5x3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        world.BootLevel();
        world.PickUp(3);
        for (int i = 0; i < 3; ++i) world.PickUp(5);
        // The arguments come from a vector, which Raise cannot take because it expects an
        // initializer list.
        RZEventManager::SP().ExecuteEvent(VTEvent::DeleteItem, RZArgs(row.args.data(), row.args.size()));
        world.Step();
        EXPECT_EQ(BagWorld::Strip(), row.after);
    }
}

TEST_F(BagFixture, AReplayStartsWithAnEmptyBag) {
    world.PickUp(3);
    // Item 5 is raised but gets no frame before the HUD is destroyed, so the teardown has to drop
    // the queued item as well as item 3, which is already in the strip.
    BagWorld::Raise(VTEvent::PickUpItem, {RZArg(5)});
    BagWorld::Raise(RZUIEvent::UIDestory, {RZArg(VTUIConfig::GameUI)});
    world.Step();
    EXPECT_EQ(BagWorld::Bag()->View(), nullptr);
    EXPECT_TRUE(BagWorld::Bag()->m_Items.empty());
    EXPECT_TRUE(BagWorld::Bag()->m_queue.empty());
    EXPECT_FALSE(BagWorld::Bag()->m_IsShowing);
    // The controller outlives its view, so showing the HUD again would bring back any item it had
    // kept.
    world.ShowHud();
    EXPECT_EQ(BagWorld::Strip(), Strip{});
    world.PickUp(7);
    EXPECT_EQ(BagWorld::Strip(), Strip{"7x1"});
}

TEST_F(BagFixture, UnknownItemsAreNotPickedUp) {
    // The item table has no 404, so the request is dropped without being queued or presented.
    BagWorld::Raise(VTEvent::PickUpItem, {RZArg(404)});
    world.Step();
    EXPECT_EQ(BagWorld::Shown(), "");
    EXPECT_TRUE(BagWorld::Bag()->m_queue.empty());
}

}  // namespace
}  // namespace escape
