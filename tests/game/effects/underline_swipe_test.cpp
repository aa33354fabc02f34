// TextUnderLine's underline copy and Tauch's swipe recognition.
#include <algorithm>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "engine/core/log.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"
#include "game/effects/tauch.h"
#include "game/effects/text_under_line.h"

using namespace escape;
using nlohmann::json;

namespace {

struct UnderlineCase {
    const char* name;
    // The cases use underscores as the text, so the text is exactly as wide as the same number of
    // underscores and the expected count does not depend on the font's metrics.
    std::string text;
    // The number of underscores expected in the copy. Empty text still expects 1, so the count
    // does not fall to zero.
    size_t underscores;
};

class UnderlineTest : public escape::testing::EffectsTest, public ::testing::WithParamInterface<UnderlineCase> {};

TEST_P(UnderlineTest, TheCopyUnderTheTextHasTheRoundedCountOfUnderscores) {
    auto roots = Load(json::array(
        {{{"name", "Label"},
          {"rect", {{"sizeDelta", {400, 40}}}},
          {"components",
           {{{"class", "Text"}, {"text", GetParam().text}, {"fontSize", 20}},
            {{"class", "EventTrigger"}},
            {{"class", "TextUnderLine"}}}}}}));
    SceneObject* label = roots[0];
    run.Step();
    // The underline is built within the first frame, as the one child of the label.
    ASSERT_EQ(label->GetTransform()->ChildCount(), 1u);
    SceneObject* line = label->GetTransform()->GetChild(0)->Owner();
    auto* lineText = line->GetComponent<Text>();
    ASSERT_NE(lineText, nullptr);
    EXPECT_EQ(lineText->text, std::string(GetParam().underscores, '_'));
    EXPECT_FALSE(lineText->raycastTarget);
    // The copy must not carry the TextUnderLine of its source, or it would underline itself in
    // turn and add a child at every level.
    EXPECT_EQ(line->GetComponent<TextUnderLine>(), nullptr);
    EXPECT_EQ(line->GetTransform()->LocalPosition(), (Vec3{0, 0, 0}));
    auto* trigger = label->GetComponent<EventTrigger>();
    // The label's EventTrigger was loaded without entries, so the single PointerClick entry was
    // added by the component.
    ASSERT_EQ(trigger->triggers.size(), 1u);
    EXPECT_EQ(trigger->triggers[0].event, EventTriggerType::PointerClick);
    Steps(2);  // the copy does not underline itself
    EXPECT_EQ(line->GetTransform()->ChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Widths, UnderlineTest,
                         ::testing::Values(UnderlineCase{"Empty", "", 1}, UnderlineCase{"One", "_", 1},
                                           UnderlineCase{"Three", "___", 3}, UnderlineCase{"Seven", "_______", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// A swipe: down at `from`, then `moves` drags of `step` pixels each, one per frame.
struct SwipeCase {
    const char* name;
    // Pixels added to the pointer in each frame. A positive y is an upward swipe.
    Vec2 step;
    // Also the length of the drag in frames, so it sets how long the swipe lasts as well as how
    // far it goes.
    int moves;
    slideVector expected;
    const char* logged;  // nullptr: nothing
};

class SwipeTest : public escape::testing::EffectsTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, RecognisesVerticalSwipesOnly) {
    auto roots = Load(json::array({{{"name", "Swipe"}, {"components", {{{"class", "Tauch"}}}}}}));
    auto* tauch = roots[0]->GetComponent<Tauch>();
    LogCapture log;
    Vec2 at{500, 900};
    // The press gets a frame of its own, so that the drags start from a pointer already known to
    // be down.
    run.GetInput().PointerDown(0, at);
    run.Step();
    for (int i = 0; i < GetParam().moves; ++i) {
        at = at + GetParam().step;
        run.GetInput().PointerMove(0, at);
        run.Step();
    }
    std::vector<std::string> logged;
    for (const LogLine& l : log.Lines()) logged.push_back(l.text);
    // The direction is read while the pointer is still down, because releasing it sets
    // currentVector back to nullVector, as the end of the test checks.
    EXPECT_EQ(tauch->currentVector, GetParam().expected);
    // A recognised swipe has to log its exact word, with the capital as given. For the others just
    // the two direction words are ruled out, and further log lines do no harm.
    if (GetParam().logged) EXPECT_NE(std::find(logged.begin(), logged.end(), GetParam().logged), logged.end());
    else EXPECT_TRUE(std::find(logged.begin(), logged.end(), "up") == logged.end() &&
                     std::find(logged.begin(), logged.end(), "Down") == logged.end());
    run.GetInput().PointerUp(0, at);
    run.Step();
    EXPECT_EQ(tauch->currentVector, slideVector::nullVector);
}

// "Up" covers 8 x 30 = 240 pixels and is recognised. "TooShort" covers 8 x 5 = 40. "TooQuick"
// covers 5 x 60 = 300, farther than "Up", but in 5 frames instead of 8, so distance alone does not
// make a swipe. "SlantedUp" drifts 80 pixels sideways against 320 upwards and still counts as up.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwipeTest,
    ::testing::Values(SwipeCase{"Up", {0, 30}, 8, slideVector::up, "up"},
                      SwipeCase{"Down", {0, -30}, 8, slideVector::down, "Down"},
                      SwipeCase{"SlantedUp", {10, 40}, 8, slideVector::up, "up"},
                      SwipeCase{"Sideways", {40, 0}, 8, slideVector::nullVector, nullptr},
                      SwipeCase{"TooShort", {0, 5}, 8, slideVector::nullVector, nullptr},
                      SwipeCase{"TooQuick", {0, 60}, 5, slideVector::nullVector, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
