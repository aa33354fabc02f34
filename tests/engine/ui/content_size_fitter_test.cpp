// Content-size fitting: a rect sized to what its layout group's children need.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/render/text_metrics.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"

namespace escape {
namespace {

using nlohmann::json;
using testing::UiWorld;

std::shared_ptr<ObjectTemplate> Template(json root) {
    auto t = std::make_shared<ObjectTemplate>();
    t->file = "inline";
    t->root = std::move(root);
    return t;
}

struct FitFixture : ::testing::Test {
    RunContext run;
    UiWorld world{run};
    void SetUp() override {
        RegisterUiTypes();
        // A measure of 10 units per character, 20 high, for texts.
        run.Service<TextMetrics>().SetMeasure([](std::string_view text, std::string_view, float, float) {
            return Vec2{10.0f * static_cast<float>(text.size()), 20};
        });
    }
    SceneObject* Place(const json& root) {
        SceneObject* o = Instantiate(*Template(root), world.canvasObject->GetTransform());
        EXPECT_NE(o, nullptr);
        return o;
    }
    Rect ScreenOf(SceneObject* o) const { return world.canvas->ScreenRect(*o->GetRectTransform()); }
};

// A shelf of items: a 400 x 200 scroll view at the screen centre (screen x 340
// to 740) scrolling sideways; its content, anchored to the left edge, has a row
// layout (10 padding at either end, 10 between items) and fits its width.
const char* const kShelf = R"({
  "name": "Shelf", "rect": {"sizeDelta": [400, 200]},
  "components": [{"class": "Image"}, {"class": "RectMask2D"},
                 {"class": "ScrollRect", "content": {"object": "Shelf/Content"}, "vertical": false}],
  "children": [
    {"name": "Content",
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
     "components": [{"class": "HorizontalLayoutGroup", "spacing": 10, "padding": [10, 10, 0, 0],
                     "childForceExpandWidth": false, "childForceExpandHeight": false, "childAlignment": 3},
                    {"class": "ContentSizeFitter", "horizontalFit": 2}]}]})";

const char* const kItem = R"({"name": "Item", "rect": {"sizeDelta": [100, 100]}, "components": [{"class": "Image"}]})";

enum class ScrollBy { NormalizedPosition, DragPastTheEnd };

class ScrollViewContent : public FitFixture, public ::testing::WithParamInterface<ScrollBy> {};

TEST_P(ScrollViewContent, GrowsWithTwelveChildrenAndScrollsToTheLast) {
    SceneObject* shelf = Place(json::parse(kShelf));
    ASSERT_NE(shelf, nullptr);
    auto* scroll = shelf->GetComponent<ScrollRect>();
    RectTransform* content = shelf->FindChild("Content")->GetRectTransform();
    auto item = Template(json::parse(kItem));
    run.Step();
    EXPECT_FLOAT_EQ(content->Size().x, 20);  // the padding alone
    SceneObject* last = nullptr;
    for (int i = 1; i <= 12; ++i) {
        last = Instantiate(*item, content);
        ASSERT_NE(last, nullptr);
        last->SetName("Item" + std::to_string(i));
        run.Step();
        EXPECT_FLOAT_EQ(content->Size().x, 20 + 100.0f * i + 10.0f * (i - 1)) << i << " children";
    }
    const Rect view = ScreenOf(shelf);
    EXPECT_GT(ScreenOf(last).x, view.xMax());  // out of sight to the right

    if (GetParam() == ScrollBy::NormalizedPosition) {
        scroll->SetNormalizedPosition(0, 1);
        run.Step();
    } else {
        world.Drag({730, 960}, {-400, 960}, 10);
        for (int i = 0; i < 300; ++i) run.Step();  // inertia, then the spring back to the end
    }
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-3);
    const Rect shown = ScreenOf(last);
    EXPECT_NEAR(shown.xMax(), view.xMax() - 10, 0.05);  // the end padding is at the view's edge
    EXPECT_GE(shown.x, view.x);
    EXPECT_LT(ScreenOf(shelf->FindChild("Content/Item1")).xMax(), view.x);  // the first scrolled out
}

INSTANTIATE_TEST_SUITE_P(Ways, ScrollViewContent, ::testing::Values(ScrollBy::NormalizedPosition, ScrollBy::DragPastTheEnd),
                         [](const auto& info) {
                             return std::string(info.param == ScrollBy::NormalizedPosition ? "NormalizedPosition"
                                                                                           : "DragPastTheEnd");
                         });

struct FitCase {
    const char* name;
    json components;  // the fitted object's components besides its fitter
    json children;
    int horizontalFit, verticalFit;
    Vec2 expected;
};

class FitterSizes : public FitFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitterSizes, ToWhatTheContentPrefers) {
    const FitCase& c = GetParam();
    json components = c.components;
    components.push_back({{"class", "ContentSizeFitter"}, {"horizontalFit", c.horizontalFit}, {"verticalFit", c.verticalFit}});
    SceneObject* box = Place({{"name", "Box"}, {"rect", {{"sizeDelta", {1, 1}}}}, {"components", components}, {"children", c.children}});
    ASSERT_NE(box, nullptr);
    run.Step();
    EXPECT_NEAR(box->GetRectTransform()->Size().x, c.expected.x, 1e-3);
    EXPECT_NEAR(box->GetRectTransform()->Size().y, c.expected.y, 1e-3);
}

json Cells(int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back({{"name", "c" + std::to_string(i)}, {"rect", {{"sizeDelta", {5, 5}}}}});
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitterSizes,
    ::testing::Values(
        // 5 + 100 + 10 + 60 + 5 wide; 4 + 80 + 6 high.
        FitCase{"RowOnBothAxes",
                {{{"class", "HorizontalLayoutGroup"}, {"spacing", 10}, {"padding", {5, 5, 4, 6}},
                  {"childForceExpandWidth", false}, {"childForceExpandHeight", false}}},
                {{{"name", "a"}, {"rect", {{"sizeDelta", {100, 50}}}}}, {{"name", "b"}, {"rect", {{"sizeDelta", {60, 80}}}}}},
                2, 2, {180, 90}},
        // Widths from the texts' measures: 10 per character.
        FitCase{"RowOfTextsItControls",
                {{{"class", "HorizontalLayoutGroup"}, {"childControlWidth", true}, {"childForceExpandWidth", false}}},
                {{{"name", "a"}, {"rect", json::object()}, {"components", {{{"class", "Text"}, {"text", "Play"}}}}},
                 {{"name", "b"}, {"rect", json::object()}, {"components", {{{"class", "Text"}, {"text", "Settings"}}}}}},
                2, 0, {120, 1}},
        // Three columns of 100 with 10 between; three rows of 100 with 20 between.
        FitCase{"GridOfThreeColumns",
                {{{"class", "GridLayoutGroup"}, {"spacing", {10, 20}}, {"constraint", 1}, {"constraintCount", 3}}},
                Cells(7), 2, 2, {320, 340}},
        FitCase{"GridOfTwoRows",
                {{{"class", "GridLayoutGroup"}, {"spacing", {10, 20}}, {"constraint", 2}, {"constraintCount", 2}}},
                Cells(7), 2, 2, {430, 220}},
        // Flexible: ceil(sqrt(5)) = 3 columns, then the rows that five take in them.
        FitCase{"FlexibleGrid", {{{"class", "GridLayoutGroup"}, {"spacing", {10, 20}}}}, Cells(5), 2, 2, {320, 220}},
        FitCase{"EmptyGridIsItsPadding", {{{"class", "GridLayoutGroup"}, {"padding", {1, 2, 3, 4}}}}, json::array(), 2, 2,
                {3, 7}},
        // Across a flexible grid's start axis: the columns that fit the unfitted width of 1 (one), so four rows.
        FitCase{"OnlyTheFittedAxis", {{{"class", "GridLayoutGroup"}}}, Cells(4), 0, 2, {1, 400}},
        FitCase{"NoGroupTakesItsText", {{{"class", "Text"}, {"text", "Hello"}}}, json::array(), 2, 2, {50, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FitFixture, FitModesOtherThanUnconstrainedAndPreferredAreRefused) {
    auto bad = Template(json::parse(R"({"name": "Box", "rect": {}, "components": [{"class": "ContentSizeFitter", "verticalFit": 1}]})"));
    LogCapture log;
    EXPECT_EQ(Instantiate(*bad, world.canvasObject->GetTransform()), nullptr);
    EXPECT_TRUE(log.Contains("inline: root.components[0].verticalFit: expected a fit mode: 0 (unconstrained) or 2 "
                             "(preferred size), found 1"));
}

}  // namespace
}  // namespace escape
