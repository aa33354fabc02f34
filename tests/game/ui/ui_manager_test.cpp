/*
 * Drives screen controllers through raised UI events and checks three things: the order of
 * callbacks in a shared log, the state of each controller, and where its view sits in the scene.
 * The manager owns the controllers while the tests keep raw pointers to them. Requests take effect
 * within the raised event, so most checks follow without a step; only the removal of scene objects
 * waits for run.Step. Later tests cover views that vanish or arrive from the scene without a
 * request, and the canvas's reaction to a new camera.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sorting_layers.h"
#include "game/ui/rz_ui_link.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace escape {
namespace {

using Log = std::vector<std::string>;
using testing::GameUiWorld;
using testing::TestPanelCtrl;
using testing::TestPanelView;

struct UiManagerFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the log outlives run and world. Controllers write
    // to it through the address handed over in Register.
    Log log;
    escape::RunContext run;
    GameUiWorld world{run};

    TestPanelCtrl* Register(int id, const char* url, int order) {
        auto ctrl = std::make_unique<TestPanelCtrl>(RZUIVo::Create(id, url, order), &log);
        // Taken before the move, since ctrl is empty afterwards. The pointer is valid only as long
        // as the manager keeps the controller.
        TestPanelCtrl* raw = ctrl.get();
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used
        // in a function that returns a pointer.
        EXPECT_TRUE(RZUIMananger::SP().RegisterUICtrl(id, std::move(ctrl)));
        return raw;
    }
    static void Show(int id) { GameUiWorld::Raise(RZUIEvent::UIShow, {id}); }
    static void Hide(int id) { GameUiWorld::Raise(RZUIEvent::UIHide, {id}); }
    static void Destroy(int id) { GameUiWorld::Raise(RZUIEvent::UIDestory, {id}); }
    std::vector<std::string> CanvasChildren() const {
        std::vector<std::string> names;
        for (Transform* t : world.uiCanvas->GetTransform()->Children()) {
            // A view whose destruction was requested can stay in the tree until the frame ends, so
            // it is left out of the order.
            if (!t->Owner()->IsDestroyRequested()) names.push_back(t->Owner()->Name());
        }
        return names;
    }
};

TEST_F(UiManagerFixture, FirstShowLoadsCreatesThenShowsWithinTheRequest) {
    TestPanelCtrl* ctrl = Register(1, "Test/UI/PanelA", 0);
    Show(1);
    // No step lies between the request and this check: loading, creation and showing all happen
    // inside the raised event.
    EXPECT_EQ(log, (Log{"1.created", "view.Show", "1.showed"}));
    ASSERT_TRUE(ctrl->IsUILoaded());
    EXPECT_TRUE(ctrl->IsShow());
    EXPECT_EQ(ctrl->View()->Owner()->Parent(), world.uiCanvas->Owner());
    EXPECT_EQ(ctrl->View()->m_uiID, 1);
    EXPECT_EQ(world.uiCanvas->m_Views.size(), 1u);
}

TEST_F(UiManagerFixture, ShowingAShownScreenShowsItAgain) {
    TestPanelCtrl* ctrl = Register(1, "Test/UI/PanelA", 0);
    Show(1);
    TestPanelView* first = ctrl->View();
    Show(1);
    // The second show repeats view.Show and showed but not created, which proves that the loaded
    // view is reused.
    EXPECT_EQ(log, (Log{"1.created", "view.Show", "1.showed", "view.Show", "1.showed"}));
    EXPECT_EQ(ctrl->View(), first);
    EXPECT_EQ(world.uiCanvas->m_Views.size(), 1u);
}

TEST_F(UiManagerFixture, CreateRequestLoadsWithoutAttaching) {
    TestPanelCtrl* ctrl = Register(1, "Test/UI/PanelA", 0);
    GameUiWorld::Raise(RZUIEvent::UICreate, {1});
    EXPECT_EQ(log, (Log{"1.created"}));
    ASSERT_TRUE(ctrl->IsUILoaded());
    EXPECT_FALSE(ctrl->IsShow());
    // A create request leaves the view without a parent; the first show is what attaches it to the
    // canvas.
    EXPECT_EQ(ctrl->View()->Owner()->Parent(), nullptr);
    Show(1);
    EXPECT_EQ(ctrl->View()->Owner()->Parent(), world.uiCanvas->Owner());
}

struct OrderCase {
    const char* what;
    std::vector<int> showIds;           // ids 1..3 have orders 10, 0, 5
    std::vector<std::string> expected;  // canvas children, first to last
};

class CanvasOrder : public UiManagerFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CanvasOrder, HigherOrderIsALaterSibling) {
    Register(1, "Test/UI/PanelA", 10);
    Register(2, "Test/UI/PanelB", 0);
    Register(3, "Test/UI/PanelC", 5);
    // Each show inserts the view by its order, not at the end. For ids 1, 2, 3 the canvas goes
    // from A (10) to B, A (0, 10) and then to B, C, A (0, 5, 10).
    for (int id : GetParam().showIds) Show(id);
    EXPECT_EQ(CanvasChildren(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Shows, CanvasOrder,
                         ::testing::Values(OrderCase{"order 10 then 0", {1, 2}, {"PanelB", "PanelA"}},
                                           OrderCase{"order 0 then 10", {2, 1}, {"PanelB", "PanelA"}},
                                           OrderCase{"10, 0, 5", {1, 2, 3}, {"PanelB", "PanelC", "PanelA"}},
                                           OrderCase{"5, 10, 0", {3, 1, 2}, {"PanelB", "PanelC", "PanelA"}}));

TEST_F(UiManagerFixture, HideThenShowKeepsTheInstanceAndItsPlace) {
    TestPanelCtrl* a = Register(1, "Test/UI/PanelA", 10);
    Register(2, "Test/UI/PanelB", 0);
    Show(1);
    Show(2);
    TestPanelView* view = a->View();
    // PanelB has the lower order and sits before PanelA, so PanelA is not the first child and a
    // lost place would show up as a different index.
    size_t index = view->GetTransform()->SiblingIndex();
    log.clear();
    Hide(1);
    EXPECT_EQ(log, (Log{"1.hided"}));
    // Hiding only deactivates the object. It stays loaded and parented, which is why the later
    // show logs no second created.
    EXPECT_FALSE(view->Owner()->ActiveSelf());
    EXPECT_FALSE(a->IsShow());
    Hide(1);  // neither shown nor asked for: ignored
    EXPECT_EQ(log, (Log{"1.hided"}));
    Show(1);
    EXPECT_EQ(a->View(), view);
    EXPECT_TRUE(view->Owner()->ActiveSelf());
    EXPECT_EQ(view->GetTransform()->SiblingIndex(), index);
    EXPECT_EQ(log, (Log{"1.hided", "view.Show", "1.showed"}));
}

TEST_F(UiManagerFixture, UserDataIsSeenByShowedAndClearedByDestroy) {
    TestPanelCtrl* ctrl = Register(3, "Test/UI/PanelA", 0);
    // Sent before anything is loaded: the controller itself holds the data, so it is already there
    // when the first show reaches showed.
    GameUiWorld::Raise(RZUIEvent::UIUserData, {3, "level 7"});
    GameUiWorld::Raise(RZUIEvent::UIUserData, {99, "ignored"});  // not registered
    Show(3);
    ASSERT_EQ(ctrl->userDataAtShow.size(), 1u);
    EXPECT_EQ(ctrl->userDataAtShow[0].AsString(), "level 7");
    Destroy(3);
    EXPECT_TRUE(ctrl->UserData().IsNull());
    GameUiWorld::Raise(RZUIEvent::UIUserData, {3});  // no object: null
    EXPECT_TRUE(ctrl->UserData().IsNull());
}

TEST_F(UiManagerFixture, DestroyRequestRemovesTheViewAtTheEndOfTheFrame) {
    TestPanelCtrl* ctrl = Register(1, "Test/UI/PanelA", 0);
    Destroy(1);  // nothing loaded: nothing happens
    EXPECT_TRUE(log.empty());
    Show(1);
    // A Ref turns false once its object is gone, so it can be tested after the step, when a raw
    // pointer would dangle.
    Ref<SceneObject> viewObject(ctrl->View()->Owner());
    log.clear();
    Destroy(1);
    EXPECT_EQ(log, (Log{"1.destoryed"}));
    // The controller forgets its view at once, although the object itself lives until the step
    // below.
    EXPECT_FALSE(ctrl->IsUILoaded());
    EXPECT_FALSE(ctrl->IsShow());
    EXPECT_TRUE(world.uiCanvas->m_Views.empty());
    run.Step();
    EXPECT_FALSE(viewObject);
    EXPECT_EQ(log, (Log{"1.destoryed"}));  // the view's own destruction does not come back
}

struct OutsideCase {
    const char* what;
    bool destroyParent;  // else the view's own object
};

class DestroyedFromOutside : public UiManagerFixture, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(DestroyedFromOutside, ControllerReturnsToNotLoaded) {
    TestPanelCtrl* ctrl = Register(1, "Test/UI/PanelA", 0);
    SceneObject* holder = run.CreateObject("Holder", true);
    GameUiWorld::Raise(RZUIEvent::UICreate, {1});
    SceneObject* first = ctrl->View()->Owner();
    // Kept as a number because first dangles after the step, and a new object could be given the
    // same address. Comparing ids tells the two instances apart reliably.
    uint64_t firstId = first->InstanceId();
    first->SetParent(holder, false);
    Show(1);  // already parented: shown in place
    EXPECT_EQ(first->Parent(), holder);
    // Goes straight to the object store, not through a UIDestory event, so the controller has to
    // learn of the loss from the view's own destruction.
    run.Objects().Destroy(GetParam().destroyParent ? holder : first);
    run.Step();
    EXPECT_FALSE(ctrl->IsUILoaded()) << GetParam().what;
    EXPECT_FALSE(ctrl->IsShow());
    Show(1);
    ASSERT_TRUE(ctrl->IsUILoaded());
    EXPECT_NE(ctrl->View()->Owner()->InstanceId(), firstId);
    // One created for each of the two loads.
    EXPECT_EQ(std::count(log.begin(), log.end(), "1.created"), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyedFromOutside,
                         ::testing::Values(OutsideCase{"parent destroyed", true}, OutsideCase{"view destroyed", false}));

TEST_F(UiManagerFixture, DestroyAllDestroysLoadedScreensOnly) {
    TestPanelCtrl* a = Register(1, "Test/UI/PanelA", 0);
    TestPanelCtrl* b = Register(2, "Test/UI/PanelB", 0);
    TestPanelCtrl* c = Register(3, "Test/UI/PanelC", 0);
    Show(1);
    GameUiWorld::Raise(RZUIEvent::UICreate, {3});
    // Leaves three different states: screen 1 loaded but hidden, screen 2 registered but never
    // loaded, screen 3 loaded but never shown. Only being loaded matters for the request below, so
    // 1 and 3 are destroyed and 2 logs nothing.
    Hide(1);
    log.clear();
    GameUiWorld::Raise(RZUIEvent::UIDestoryAll);
    EXPECT_EQ(log, (Log{"1.destoryed", "3.destoryed"}));
    EXPECT_FALSE(a->IsUILoaded());
    EXPECT_FALSE(b->IsUILoaded());
    EXPECT_FALSE(c->IsUILoaded());
    // Destroying the views keeps the registrations, so all three ids can still be shown later.
    EXPECT_EQ(RZUIMananger::SP().GetUICtrl(2), b);
    EXPECT_EQ(RZUIMananger::SP().m_UIDics.size(), 3u);
}

TEST_F(UiManagerFixture, SecondRegistrationIsRefused) {
    TestPanelCtrl* first = Register(1, "Test/UI/PanelA", 0);
    LogCapture capture;
    EXPECT_FALSE(RZUIMananger::SP().RegisterUICtrl(1, std::make_unique<TestPanelCtrl>(RZUIVo::Create(1, "x", 0), &log)));
    EXPECT_EQ(RZUIMananger::SP().GetUICtrl(1), first);
    EXPECT_EQ(RZUIMananger::SP().GetUICtrl(42), nullptr);
    Show(42);  // unregistered: ignored
}

TEST_F(UiManagerFixture, MissingTemplateLeavesTheShowRequestedForTheNextTry) {
    LogCapture capture;
    TestPanelCtrl* broken = Register(1, "Test/UI/DoesNotExist", 0);
    Show(1);
    EXPECT_FALSE(broken->IsUILoaded());
    // The wish to show is kept apart from the actual state: it stays set although loading failed
    // and no callback ran.
    EXPECT_TRUE(broken->IsLogicShow());
    EXPECT_TRUE(log.empty());
    TestPanelCtrl* noView = Register(2, "Test/UI/NoView", 0);
    Show(2);
    EXPECT_FALSE(noView->IsUILoaded());
    // Destruction completes at the end of a frame, so the rejected instance can only be looked up
    // as gone after a step. Instances carry the last part of their template path as name.
    run.Step();
    EXPECT_EQ(run.Find("NoView"), nullptr);  // the instance without a view is not left behind
}

TEST_F(UiManagerFixture, CloseFromInsideHidesTheScreen) {
    TestPanelCtrl* ctrl = Register(4, "Test/UI/PanelA", 0);
    Show(4);
    ctrl->View()->CloseView();
    EXPECT_FALSE(ctrl->IsShow());
    Show(4);
    ctrl->clickCloseUI();
    EXPECT_FALSE(ctrl->IsShow());
    // One hided for each way of closing: from the view with CloseView and from the controller with
    // clickCloseUI.
    EXPECT_EQ(std::count(log.begin(), log.end(), "4.hided"), 2);
}

// A view placed in the scene with a link.
SceneObject* LinkedView(escape::RunContext& run, const char* name, int id) {
    SceneObject* o = run.CreateObject(name, true);
    o->SetActive(false);  // as a scene file does: fields are set before the creation call
    o->AddComponent<testing::TestPanelView>();
    o->AddComponent<RZUILink>()->UIID = id;
    o->SetActive(true);  // linked on creation
    return o;
}

TEST_F(UiManagerFixture, LinkTakesTheSceneViewAndReplacesALoadedOne) {
    TestPanelCtrl* ctrl = Register(2, "Test/UI/PanelB", 0);
    Show(2);
    SceneObject* loaded = ctrl->View()->Owner();
    log.clear();
    SceneObject* bag = LinkedView(run, "Bag", 2);
    // The loaded view is given up before the scene view is taken over. No showed is logged, yet
    // the controller counts as shown from here on.
    EXPECT_EQ(log, (Log{"2.destoryed", "2.created"}));
    EXPECT_EQ(ctrl->View()->Owner(), bag);
    EXPECT_TRUE(ctrl->IsShow());
    EXPECT_EQ(bag->Parent(), nullptr);  // a linked view stays where the scene put it
    EXPECT_TRUE(loaded->IsDestroyRequested());
    log.clear();
    ctrl->Link(bag);  // the same view again: initialised and created again, nothing destroyed
    EXPECT_EQ(log, (Log{"2.created"}));
    EXPECT_FALSE(bag->IsDestroyRequested());
}

struct CameraCase {
    const char* what;
    std::vector<std::string> layers;  // after "Default"
    std::string expectedLayer;
    int expectedOrder;
};

class CanvasCamera : public UiManagerFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CanvasCamera, LayerAndOrder) {
    const CameraCase& c = GetParam();
    run.Service<SortingLayers>().SetNames(c.layers);
    Canvas* canvas = world.uiCanvas->Canvas();
    // Marker values that SetCamera would have to overwrite, so any write for an unchanged camera
    // becomes visible.
    canvas->sortingLayerName = "Start";
    canvas->sortingOrder = 7;
    world.uiCanvas->SetCamera(world.ui.camera);  // the camera it has already: nothing changes
    EXPECT_EQ(canvas->sortingLayerName, "Start");
    EXPECT_EQ(canvas->sortingOrder, 7);
    SceneObject* other = run.CreateObject("Other Camera");
    Camera* cam = other->AddComponent<Camera>();
    world.uiCanvas->SetCamera(cam);
    EXPECT_EQ(world.uiCanvas->Camera(), cam);
    // With a RZUILayer the canvas moves to that layer and keeps its order of 7. Without one it
    // falls back to Default and takes INT_MAX, the highest possible order, to stay on top within
    // that layer.
    EXPECT_EQ(canvas->sortingLayerName, c.expectedLayer) << c.what;
    EXPECT_EQ(canvas->sortingOrder, c.expectedOrder) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Layers, CanvasCamera,
                         ::testing::Values(CameraCase{"UI layer exists", {"RZUILayer"}, "RZUILayer", 7},
                                           CameraCase{"no UI layer", {"Scene"}, "Default", INT_MAX}));

}  // namespace
}  // namespace escape
