/*
 * Drives sliders, scroll views, layout groups and a button the way a user and the frame loop do,
 * and checks where things end up. The fixtures build on one another: ControlFixture supplies the
 * run and a UI world, ScrollFixture adds a ready scroll view, and LayoutFixture adds helpers for
 * filling a group with children. Pointer tests go through the world's Tap, Drag, Move and Up in
 * screen pixels. Layout tests change components, call Step so that the groups arrange their
 * children, and then read screen rects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_file.h"
#include "engine/render/text_metrics.h"
#include "engine/ui/text.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape {
namespace {

using testing::UiWorld;

struct ControlFixture : ::testing::Test {
    // Must stay above world, which is built from it: members are constructed in the order they are
    // declared and destroyed in reverse.
    escape::RunContext run;
    UiWorld world{run};
};

// A slider 1000 wide at the screen centre (screen x 40 to 1040), its fill and
// handle in areas that span it.
struct SliderCase {
    const char* what;
    Slider::Direction direction;
    // Pixels from the slider's left end, whichever way the slider runs.
    float pressX;
    float expected;
};

// ControlFixture is already a ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SliderPress : public ControlFixture, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderPress, ValueFollowsThePointer) {
    const SliderCase& c = GetParam();
    SceneObject* o = world.AddImage("slider", {}, {1000, 40});
    SceneObject* fillArea = run.CreateObject("FillArea", true);
    fillArea->SetParent(o, false);
    auto* far = fillArea->GetRectTransform();
    // The area covers the whole slider, so the fill's anchors inside it are fractions of the
    // slider's length.
    far->anchorMin = {0, 0};
    far->anchorMax = {1, 1};
    far->sizeDelta = {};
    SceneObject* fill = run.CreateObject("Fill", true);
    fill->SetParent(fillArea, false);
    // The slider is added while its object is inactive, so that its fill and direction are set
    // before it becomes active.
    o->SetActive(false);
    auto* slider = o->AddComponent<Slider>();
    slider->fillRect = fill->GetRectTransform();
    slider->direction = c.direction;
    o->SetActive(true);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // The slider starts at screen x 40 and is 1000 wide: a press at 250 is 0.25 from the left, or
    // 1 - 0.25 = 0.75 when it runs right to left.
    world.Tap({40 + c.pressX, 960});
    EXPECT_NEAR(slider->Value(), c.expected, 1e-4) << c.what;
    // An ASSERT on exactly one change: the press sets the value, and letting go in the same place
    // must not report it again.
    ASSERT_EQ(changes.size(), 1u) << c.what;
    // The fill grows from the end where the value is 0. Left to right its anchorMax.x is the
    // value; right to left its anchorMin.x falls as the value rises, so 0.75 leaves it at 0.25.
    float anchor = c.direction == Slider::Direction::LeftToRight ? fill->GetRectTransform()->anchorMax.x
                                                                 : 1 - fill->GetRectTransform()->anchorMin.x;
    EXPECT_NEAR(anchor, c.expected, 1e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Presses, SliderPress,
                         ::testing::Values(SliderCase{"quarter", Slider::Direction::LeftToRight, 250, 0.25f},
                                           SliderCase{"right to left", Slider::Direction::RightToLeft, 250, 0.75f},
                                           SliderCase{"near the right end", Slider::Direction::LeftToRight, 900, 0.9f}));

TEST_F(ControlFixture, SliderDragsWithoutAThresholdAndClamps) {
    SceneObject* o = world.AddImage("slider", {}, {1000, 40});
    auto* slider = o->AddComponent<Slider>();
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    // The final false keeps the finger down for the Move and Up that follow. The press at the
    // centre gives 0.5, and 5 px more gives 505 / 1000 = 0.505.
    world.Drag({540, 960}, {545, 960}, 1, 0, false);  // 5 px: below the drag threshold, still drags
    EXPECT_NEAR(slider->Value(), 0.505f, 1e-4);
    world.Move({2000, 960});
    world.Up({2000, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    // The press, the small drag and the clamped move make three; the release at the same place
    // adds none.
    EXPECT_EQ(changes.size(), 3u);
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_EQ(changes.size(), 3u);
}

// A vertical list: a 400 x 400 view at the centre, content 400 x 1200 anchored at its top.
struct ScrollFixture : ControlFixture {
    // Both pointers are filled in by SetUp, anew for each test.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        SceneObject* view = world.AddImage("view", {}, {400, 400});
        SceneObject* c = run.CreateObject("content", true);
        c->SetParent(view, false);
        content = c->GetRectTransform();
        // Anchor and pivot are both at the top middle, so an anchored y of 0 shows the top of the
        // list. Scrolling on raises y, up to 1200 - 400 = 800 where the bottom edges meet.
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {400, 1200};
        // Inactive while the component is added, so that content and the scroll axes are set
        // before it starts working.
        view->SetActive(false);
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        view->SetActive(true);
        run.Step();
    }
};

TEST_F(ScrollFixture, DragMovesTheContentFromTheThreshold) {
    // Four steps of 50 px, with the finger left down at the end so that no inertia blurs the
    // distance.
    world.Drag({540, 900}, {540, 1100}, 4, 0, false);
    // The first 50 px step crossed the threshold; the content followed the other 150.
    EXPECT_NEAR(content->anchoredPosition.y, 150, 1e-3);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);  // not scrolling horizontally
    EXPECT_TRUE(scroll->Dragging());
}

TEST_F(ScrollFixture, InertiaCarriesOnAfterRelease) {
    world.Drag({540, 800}, {540, 1100}, 6);
    // The release happens well short of the end at 800, so there is room for the content to glide
    // on.
    float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->Velocity().y, 0);
    for (int i = 0; i < 10; ++i) run.Step();
    EXPECT_GT(content->anchoredPosition.y, released);
    for (int i = 0; i < 600; ++i) run.Step();
    // The velocity has to reach 0, not merely shrink towards it, or the view would never come to
    // rest.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(content->anchoredPosition.y, 800 + 1e-3);  // never past the bottom edge for long
}

TEST_F(ScrollFixture, ElasticPullsBackPastTheEdge) {
    world.Drag({540, 1100}, {540, 800}, 6);  // pull the top of the content down into the view
    EXPECT_LT(content->anchoredPosition.y, 0);
    // The finger moved 300 px, of which the first 50 went on the threshold. Content that followed
    // without resistance would be at -250.
    EXPECT_GT(content->anchoredPosition.y, -250);  // stretched less than the finger moved
    for (int i = 0; i < 120; ++i) run.Step();
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5);
}

struct LayoutFixture : ControlFixture {
    // Each test sets this before it calls Child, which puts the new object under it. Children are
    // arranged in the order they were made.
    SceneObject* group = nullptr;
    SceneObject* Child(const std::string& name, Vec2 size) {
        SceneObject* o = run.CreateObject(name, true);
        o->SetParent(group, false);
        o->GetRectTransform()->sizeDelta = size;
        return o;
    }
    Rect ScreenOf(SceneObject* o) const { return world.canvas->ScreenRect(*o->GetRectTransform()); }
};

TEST_F(LayoutFixture, HorizontalGroupArrangesAndFollowsChanges) {
    group = world.AddImage("row", {}, {600, 100});  // screen x 240 to 840, y 910 to 1010
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    // Without forced expansion the children stay packed at the left instead of sharing out the
    // spare width.
    h->childForceExpandWidth = false;
    h->childAlignment = TextAnchor::MiddleLeft;
    h->padding.left = 20;
    SceneObject* a = Child("a", {100, 50});
    SceneObject* b = Child("b", {200, 50});
    run.Step();
    // The row starts at 240, plus 20 padding is 260; b follows after a's 100 and the spacing of
    // 10, at 370.
    EXPECT_NEAR(ScreenOf(a).x, 260, 1e-3);
    EXPECT_NEAR(ScreenOf(b).x, 370, 1e-3);
    EXPECT_NEAR(ScreenOf(b).y, 935, 1e-3);  // centred vertically
    SceneObject* c = Child("c", {50, 50});
    // An inactive child takes no room and no spacing. b moves up to 260, and c comes after its 200
    // and one gap of 10, at 470.
    a->SetActive(false);
    run.Step();
    EXPECT_NEAR(ScreenOf(b).x, 260, 1e-3);
    EXPECT_NEAR(ScreenOf(c).x, 470, 1e-3);
}

struct GridCase {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    // Has no bearing on the flexible case, which passes 0.
    int count;
    GridLayoutGroup::Corner corner;
    Vec2 fifthCell;  // screen lower-left of child 4
};

class GridCases : public LayoutFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridCases, CellsInRows) {
    const GridCase& c = GetParam();
    group = world.AddImage("grid", {}, {400, 400});  // screen x 340 to 740, y 760 to 1160
    auto* g = group->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 20};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startCorner = c.corner;
    std::vector<SceneObject*> cells;
    // The children's own size of 1 x 1 must not matter: the grid gives each one its cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(Child("cell" + std::to_string(i), {1, 1}));
    run.Step();
    Rect r = ScreenOf(cells[4]);
    EXPECT_NEAR(r.x, c.fifthCell.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.fifthCell.y, 1e-3) << c.what;
    EXPECT_NEAR(r.width, 100, 1e-3);
}

// Cells are 110 apart across and 120 apart down from the top edge at 1160. In two columns the
// fifth cell opens row three: x 340, y 1160 - 240 - 100 = 820. From the lower right the block of
// 210 x 340 still sits at the view's upper left, with its bottom at 820; the fifth cell is in its
// right column, two rows up, at (450, 820 + 240 = 1060).
INSTANTIATE_TEST_SUITE_P(
    Grids, GridCases,
    ::testing::Values(
        // Flexible: three fit in 400 (100 + 10 + 100 + 10 + 100); the fifth is second in row two.
        GridCase{"flexible", GridLayoutGroup::Constraint::Flexible, 0, GridLayoutGroup::Corner::UpperLeft, {450, 940}},
        GridCase{"two columns", GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::UpperLeft,
                 {340, 820}},
        GridCase{"two columns from the lower right", GridLayoutGroup::Constraint::FixedColumnCount, 2,
                 GridLayoutGroup::Corner::LowerRight, {450, 1060}}));

TEST_F(ControlFixture, ButtonCallsFromDataReachTheirTarget) {
    // Comes before Instantiate, which has to find the classes that the template names as text.
    RegisterUiTypes();
    auto tmpl = std::make_shared<ObjectTemplate>();
    tmpl->file = "inline";
    tmpl->root = nlohmann::json::parse(R"({
      "name": "Dialog", "rect": {"sizeDelta": [400, 400]},
      "components": [{"class": "Image"}],
      "children": [
        {"name": "Yes", "rect": {"sizeDelta": [100, 100]},
         "components": [{"class": "Image"},
                        {"class": "Button", "onClick": [{"target": "Dialog/Flag", "component": "Toggle", "method": "SetIsOn", "argument": true}]}]},
        {"name": "Flag", "components": [{"class": "Toggle"}]}
      ]})");
    SceneObject* dialog = Instantiate(*tmpl, world.canvasObject->GetTransform());
    ASSERT_NE(dialog, nullptr);
    // Places the new dialog before the tap. The Yes button has no offset, so it lies at the screen
    // centre that Screen({}) gives.
    world.canvas->Refresh();
    world.Tap(UiWorld::Screen({}));
    EXPECT_TRUE(dialog->FindChild("Flag")->GetComponent<Toggle>()->IsOn());
}

}  // namespace
}  // namespace escape

namespace escape {
namespace {

TEST(TextLayout, PreferredWidthComesFromTheDrawingLayersMeasure) {
    escape::RunContext run;
    testing::UiWorld world(run);
    // A measure of 10 units per character at any size.
    run.Service<TextMetrics>().SetMeasure([](std::string_view text, std::string_view, float size, float) {
        return Vec2{10.0f * static_cast<float>(text.size()), size};
    });
    SceneObject* row = world.AddImage("row", {}, {1000, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    // Makes the group set each label's width from what its text prefers.
    h->childControlWidth = true;
    h->childForceExpandWidth = false;
    std::vector<RectTransform*> labels;
    for (const char* word : {"Play", "Settings"}) {
        SceneObject* o = run.CreateObject(word, true);
        o->SetParent(row, false);
        o->AddComponent<Text>()->text = word;
        labels.push_back(o->GetRectTransform());
    }
    run.Step();
    EXPECT_FLOAT_EQ(labels[0]->Size().x, 40);
    EXPECT_FLOAT_EQ(labels[1]->Size().x, 80);
    // A new text re-arranges the row.
    labels[0]->Owner()->GetComponent<Text>()->SetText("Continue");
    // "Continue" has 8 characters, so the first label grows from 40 to 80 and pushes the second to
    // 80 past the row's left edge at screen x 40.
    run.Step();
    EXPECT_FLOAT_EQ(labels[0]->Size().x, 80);
    EXPECT_FLOAT_EQ(world.canvas->ScreenRect(*labels[1]).x, 40 + 80);
}

}  // namespace
}  // namespace escape
