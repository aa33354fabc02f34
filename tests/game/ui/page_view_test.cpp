#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/rz_page_indicator.h"
#include "game/ui/rz_page_view.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace escape {
namespace {

using testing::GameUiWorld;
using testing::UiWorld;

// A horizontal page view of 1000 x 800 at the screen centre (screen x 40 to
// 1040), three pages side by side in its content, and an indicator below.
struct PageFixture : ::testing::Test {
    escape::RunContext run;
    GameUiWorld world{run};
    RZPageView* view = nullptr;
    RZPageIndicator* indicator = nullptr;
    int pageChanges = 0;
    int scrollOvers = 0;
    static constexpr float kWidth = 1000;

    void SetUp() override {
        SceneObject* v = world.ui.AddImage("Pages", {}, {kWidth, 800});
        SceneObject* content = run.CreateObject("Content", true);
        content->SetParent(v, false);
        auto* crt = content->GetRectTransform();
        crt->anchorMin = crt->anchorMax = {0, 0.5f};
        crt->sizeDelta = {3 * kWidth, 800};
        for (int i = 0; i < 3; ++i) {
            SceneObject* page = run.CreateObject("Page" + std::to_string(i), true);
            page->SetParent(content, false);
            auto* prt = page->GetRectTransform();
            prt->anchorMin = prt->anchorMax = prt->pivot = {0, 0.5f};
            prt->sizeDelta = {kWidth, 800};
            prt->anchoredPosition = {kWidth * static_cast<float>(i), 0};
        }
        SceneObject* dots = run.CreateObject("Dots", true);
        dots->SetParent(world.ui.canvasObject, false);
        dots->GetRectTransform()->anchoredPosition = {0, -600};
        indicator = dots->AddComponent<RZPageIndicator>();
        indicator->defaultState = Dot("off");
        indicator->selectedState = Dot("on");
        indicator->space = 40;

        v->SetActive(false);  // fields first, as a scene file sets them
        view = v->AddComponent<RZPageView>();
        view->content = crt;
        view->vertical = false;
        view->pageIndicator = indicator;
        view->onPageChange.AddListener([this] { ++pageChanges; });
        view->onScrollOver.AddListener([this] { ++scrollOvers; });
        v->SetActive(true);
        run.Step();  // the first layout pass initialises the view at page 0
    }

    static std::shared_ptr<Sprite> Dot(const char* name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->rect = Rect(0, 0, 60, 60);  // 0.6 world units at 100 pixels per unit
        return s;
    }
    float ContentX() const { return view->content->anchoredPosition.x; }
    void Glide() {
        for (int i = 0; i < 200 && view->_enableUpdate; ++i) run.Step();
    }
    // A horizontal drag across the view's middle: `dx` pixels over `frames` moves.
    void Swipe(float startX, float dx, int frames) {
        world.ui.Drag({startX, 960}, {startX + dx, 960}, frames);
    }
    std::string DotSprite(int i) const {
        return indicator->GetTransform()->GetChild(static_cast<size_t>(i))->Owner()->GetComponent<Image>()->sprite->name;
    }
};

TEST_F(PageFixture, ThreePagesGiveTotalPageTwoAndThreeDots) {
    EXPECT_EQ(view->totalPage(), 2);
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_FALSE(view->autoInit);
    ASSERT_EQ(indicator->GetTransform()->ChildCount(), 3u);
    EXPECT_EQ(DotSprite(0), "on");
    EXPECT_EQ(DotSprite(1), "off");
    // A centred row: dots of 60 with gaps of 40.
    EXPECT_FLOAT_EQ(indicator->GetTransform()->GetChild(0)->Owner()->GetRectTransform()->anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(indicator->GetTransform()->GetChild(2)->Owner()->GetRectTransform()->anchoredPosition.x, 100);
    EXPECT_TRUE(view->HasNextPage());
    EXPECT_FALSE(view->HasPrevPage());
}

TEST_F(PageFixture, QuickFlickTurnsThePageAndGlidesExactlyOntoIt) {
    Swipe(700, -60, 3);  // 60 px left in 3 frames (0.05 s)
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_GT(ContentX(), -kWidth / 2);  // the content moved far less than half a page
    Glide();
    EXPECT_FLOAT_EQ(ContentX(), -kWidth);
    EXPECT_EQ(scrollOvers, 1);
    EXPECT_EQ(DotSprite(1), "on");
    EXPECT_EQ(DotSprite(0), "off");
}

TEST_F(PageFixture, FlickOnTheLastPageStaysAndGlidesBack) {
    view->GotoPage(2, false);
    pageChanges = 0;
    Swipe(700, -60, 3);
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(pageChanges, 0);
    Glide();
    EXPECT_FLOAT_EQ(ContentX(), -2 * kWidth);
    EXPECT_EQ(scrollOvers, 1);
}

struct SlowCase {
    const char* what;
    int startPage;
    float fraction;  // of the view's width; negative: to the left
    int expectedPage;
};

class SlowDrags : public PageFixture, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowDrags, HalfTheWidthDecides) {
    const SlowCase& c = GetParam();
    view->GotoPage(c.startPage, false);
    float dx = c.fraction * kWidth;
    // 30 frames (half a second) is too slow for a flick.
    float start = dx < 0 ? 1020 : 60;
    Swipe(start, dx, 30);
    EXPECT_EQ(view->currentPage(), c.expectedPage) << c.what;
    Glide();
    EXPECT_FLOAT_EQ(ContentX(), -kWidth * static_cast<float>(c.expectedPage)) << c.what;
}

// The content follows the finger from where the drag threshold was crossed,
// so it moves about 2% less than the finger.
INSTANTIATE_TEST_SUITE_P(Fractions, SlowDrags,
                         ::testing::Values(SlowCase{"40% left returns", 0, -0.40f, 0},
                                           SlowCase{"60% left turns", 0, -0.60f, 1},
                                           SlowCase{"40% right returns", 1, 0.40f, 1},
                                           SlowCase{"60% right goes back", 1, 0.60f, 0},
                                           SlowCase{"60% left on the last page", 2, -0.60f, 2}));

TEST_F(PageFixture, GotoPageEvents) {
    view->GotoPage(0, true);
    EXPECT_EQ(pageChanges, 0);
    view->GotoPage(2, false);
    EXPECT_EQ(pageChanges, 1);
    EXPECT_FLOAT_EQ(ContentX(), -2 * kWidth);
    run.Step();
    run.Step();
    EXPECT_EQ(scrollOvers, 0);
    view->PrevPage();
    Glide();
    EXPECT_EQ(view->currentPage(), 1);
    EXPECT_EQ(scrollOvers, 1);
}

TEST_F(PageFixture, MissingPageKeepsTheOldTarget) {
    view->GotoPage(7, false);
    EXPECT_EQ(view->currentPage(), 7);
    EXPECT_FLOAT_EQ(ContentX(), 0);  // no page 7 to read; the content stays
}

TEST_F(PageFixture, DotTapShowsItsPageWithOneFingerOnly) {
    Vec2 third = ScreenCenterOf(*indicator->GetTransform()->GetChild(2)->Owner()).value();
    // Two fingers: one held near the top of the screen, the other taps the dot.
    world.ui.Down({540, 1800}, 0);
    world.ui.Tap(third, 1);
    world.ui.Up({540, 1800}, 0);
    EXPECT_EQ(view->currentPage(), 0);
    run.Step();
    world.ui.Tap(third, 0);
    EXPECT_EQ(view->currentPage(), 2);
    Glide();
    EXPECT_FLOAT_EQ(ContentX(), -2 * kWidth);
    EXPECT_EQ(DotSprite(2), "on");
}

// The indicator drives whatever page owner it is given, not only a page view.
TEST_F(PageFixture, DotTapReachesAnyPageOwner) {
    struct Pages : IRZPage {
        std::vector<int32_t> shown;
        void ShowPage(int32_t index) override { shown.push_back(index); }
    } pages;
    indicator->SetiPage(&pages);
    world.ui.Tap(ScreenCenterOf(*indicator->GetTransform()->GetChild(1)->Owner()).value(), 0);
    EXPECT_EQ(pages.shown, (std::vector<int32_t>{1}));
    EXPECT_EQ(view->currentPage(), 0);
}

TEST_F(PageFixture, TwoFingerDragIsIgnored) {
    world.ui.Down({540, 1800}, 1);
    Swipe(700, -300, 5);
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_FLOAT_EQ(ContentX(), 0);
}

}  // namespace
}  // namespace escape

namespace escape {
namespace {

class DragOutside : public PageFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(DragOutside, ContentFollowsOutsideOnlyWhenAllowed) {
    bool allowed = GetParam();
    view->dragEnableOutSide = allowed;
    world.ui.Drag({900, 960}, {300, 960}, 3, 0, false);  // inside the view (x 40 to 1040)
    float inside = ContentX();
    EXPECT_NEAR(inside, -400, 1e-3);  // the first step only crossed the drag threshold
    world.ui.Move({20, 960});  // past its left edge: the pointer leaves the view
    world.ui.Move({0, 960});
    if (allowed) {
        EXPECT_NEAR(ContentX(), inside - 300, 1e-3);
    } else {
        EXPECT_FLOAT_EQ(ContentX(), inside);
    }
    world.ui.Up({0, 960});
}

INSTANTIATE_TEST_SUITE_P(Outside, DragOutside, ::testing::Bool());

}  // namespace
}  // namespace escape
