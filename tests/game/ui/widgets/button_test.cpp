/*
 * Checks the scaling button and the toggle button, mostly by calling their pointer handlers
 * directly with a prepared event, which tests the widgets apart from hit testing. One test sends a
 * real touch through the input and the event system instead. Long presses are raised by frame
 * steps while the button is down, so those tests alternate handler calls with Step and count the
 * callbacks.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ui/rz_button_scale.h"
#include "game/ui/rz_button_toggle.h"
#include "widget_fixture.h"

using namespace escape;
using widgettest::WidgetFixture;

namespace {
// The scaling button reacts to the left button only, so the button is set explicitly here and
// changed where a test needs another one.
PointerEventData Left() {
    PointerEventData d;
    d.button = InputButton::Left;
    return d;
}
}  // namespace

class ButtonScaleTest : public WidgetFixture {
protected:
    RZButtonScale* MakeButton(bool longPress) {
        SceneObject* o = NewUiObject("Btn");
        // Added before the button, which picks up its image and replaces that image's material
        // when it is created.
        o->AddComponent<Image>();
        auto* b = o->AddComponent<RZButtonScale>();
        b->SetisLongPress(longPress);
        b->onClick.AddListener([this] { ++clicks; });
        b->onLongPress.AddListener([this] { ++longPresses; });
        return b;
    }
    int clicks = 0;
    int longPresses = 0;
};

TEST_F(ButtonScaleTest, OnCreationTheButtonGivesItsImageANewUiMaterial) {
    Boot();
    RZButtonScale* b = MakeButton(false);
    ASSERT_TRUE(b->m_image);
    ASSERT_NE(b->m_image->material, nullptr);
    // No step is needed before this check: the material is in place as soon as the component has
    // been added.
    EXPECT_EQ(b->m_image->material->ShaderName(), "RezoUI/Default");
}

TEST_F(ButtonScaleTest, PressScalesAndReleaseRestores) {
    Boot();
    RZButtonScale* b = MakeButton(false);
    PointerEventData d = Left();
    b->OnPointerDown(d);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1.1f, 1.1f, 1));
    EXPECT_TRUE(b->m_isDown);
    b->OnPointerUp(d);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1, 1, 1));
    b->OnPointerClick(d);
    // The release before it raised no click of its own; otherwise the count would be 2. Press,
    // release and click are separate handlers.
    EXPECT_EQ(clicks, 1);
    PointerEventData right = Left();
    right.button = InputButton::Right;
    b->OnPointerDown(right);
    b->OnPointerClick(right);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(clicks, 1);
}

struct HoldCase {
    bool longPress;
    int expected;
};

class ButtonHold : public ButtonScaleTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ButtonHold, HeldForFiveFrames) {
    Boot();
    RZButtonScale* b = MakeButton(GetParam().longPress);
    Run().Step();
    PointerEventData d = Left();
    b->OnPointerDown(d);
    // A held long-press button raises onLongPress once per frame from the first step on, so five
    // steps give 5. Without long press the count stays 0.
    for (int i = 0; i < 5; ++i) Run().Step();
    EXPECT_EQ(longPresses, GetParam().expected);
    b->OnPointerUp(d);
    // Two further frames after the release must leave the count alone, which shows that the repeat
    // has stopped.
    Run().Step();
    Run().Step();
    EXPECT_EQ(longPresses, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonHold, ::testing::Values(HoldCase{true, 5}, HoldCase{false, 0}));

TEST_F(ButtonScaleTest, DisabledOrDestroyedLongPressButtonLeavesTheScheduler) {
    Boot();
    RZButtonScale* b = MakeButton(true);
    PointerEventData d = Left();
    b->OnPointerDown(d);
    Run().Step();
    EXPECT_EQ(longPresses, 1);
    b->SetisLongPress(false);  // at once, even while held
    Run().Step();
    EXPECT_EQ(longPresses, 1);
    b->SetisLongPress(true);
    // Long press is on again here, so only the cleared press can keep the next step from raising
    // the callback.
    b->SetEnabled(false);
    b->SetEnabled(true);  // enabling clears the press
    Run().Step();
    EXPECT_EQ(longPresses, 1);
    b->OnPointerDown(d);
    // The object lives until the end of the coming frame, so the first step still raises one long
    // press, taking the count from 1 to 2, and the second raises none.
    Run().Objects().Destroy(b->Owner());
    Run().Step();
    Run().Step();  // a destroyed button's hold step is gone (AddressSanitizer would catch a stale one)
    EXPECT_EQ(longPresses, 2);
}

TEST_F(ButtonScaleTest, RealTouchHeldThenReleasedThroughTheEventSystem) {
    Boot();
    RZButtonScale* b = MakeButton(true);
    // Gives the button an area around its centre for the touch to hit.
    b->Owner()->GetRectTransform()->sizeDelta = {200, 100};
    Run().Step();
    Canvas* canvas = Canvas::Of(*b->Owner());
    ASSERT_NE(canvas, nullptr);
    const Vec2 point = canvas->ScreenCenter(*b->Owner()->GetRectTransform());
    Run().GetInput().PointerDown(0, point);
    Run().Step();
    EXPECT_TRUE(b->m_isDown);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1.1f, 1.1f, 1));
    for (int i = 0; i < 4; ++i) Run().Step();
    Run().GetInput().PointerUp(0, point);
    // The step that handles the release adds no further long press; it restores the scale and
    // delivers the click.
    Run().Step();
    EXPECT_FALSE(b->m_isDown);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(longPresses, 5);  // the frame of the press and the four held after it
}

TEST_F(ButtonScaleTest, NonInteractableButtonIsGreyAndIgnoresThePointer) {
    Boot();
    RZButtonScale* b = MakeButton(false);
    b->Setinteractable(false);
    // The grey look is a keyword on the button's own material, the one created for its image, so
    // it can be switched without touching other images.
    EXPECT_TRUE(b->m_image->material->IsKeywordEnabled(Material::kGreyModeKeyword));
    PointerEventData d = Left();
    b->OnPointerDown(d);
    b->OnPointerClick(d);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(clicks, 0);
    b->Setinteractable(true);
    EXPECT_FALSE(b->m_image->material->IsKeywordEnabled(Material::kGreyModeKeyword));
    b->OnPointerClick(d);
    EXPECT_EQ(clicks, 1);
}

// A press that was taken ends with its release even when the button stopped
// being interactable meanwhile: it must not stay enlarged, nor keep repeating.
TEST_P(ButtonHold, ReleaseAfterLosingInteractabilityEndsThePress) {
    Boot();
    RZButtonScale* b = MakeButton(GetParam().longPress);
    Run().Step();
    PointerEventData d = Left();
    b->OnPointerDown(d);
    Run().Step();
    // 1 with long press and 0 without, so the count is remembered instead of written as a constant
    // that fits only one case.
    const int heldOnce = longPresses;
    b->Setinteractable(false);
    // Interactability is checked for a new press but must not block the release, or the button
    // would stay enlarged and down.
    b->OnPointerUp(d);
    EXPECT_FALSE(b->m_isDown);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1, 1, 1));
    for (int i = 0; i < 3; ++i) Run().Step();
    EXPECT_EQ(longPresses, heldOnce);
    b->OnPointerDown(d);  // a new press is still ignored
    EXPECT_FALSE(b->m_isDown);
    EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1, 1, 1));
}

class ButtonToggleTest : public WidgetFixture {
protected:
    RZButtonToggle* MakeToggle() {
        SceneObject* o = NewUiObject("Sound");
        image = o->AddComponent<Image>();
        // Two separate sprites, so that comparing pointers tells the override from the normal
        // picture.
        image->sprite = std::make_shared<Sprite>();
        auto* t = o->AddComponent<RZButtonToggle>();
        t->m_disableSp = std::make_shared<Sprite>();
        t->onClick.AddListener([this](bool v) { raised.push_back(std::string("click:") + (v ? "1" : "0")); });
        t->onValueChange.AddListener([this](bool v) { raised.push_back(std::string("value:") + (v ? "1" : "0")); });
        return t;
    }
    Image* image = nullptr;
    std::vector<std::string> raised;
};

TEST_F(ButtonToggleTest, ClickFlipsShowsTheDisabledSpriteAndRaisesValueChangeFirst) {
    Boot();
    RZButtonToggle* t = MakeToggle();
    PointerEventData d = Left();
    t->OnPointerClick(d);
    EXPECT_TRUE(t->isDisable());
    EXPECT_EQ(image->overrideSprite, t->m_disableSp);
    t->OnPointerClick(d);
    EXPECT_FALSE(t->isDisable());
    // Enabled again means no override at all; the image then shows its own sprite, which the
    // toggle leaves in place.
    EXPECT_EQ(image->overrideSprite, nullptr);
    // The argument is the new disabled state, so 1 means switched off. A click raises value before
    // click, each time.
    EXPECT_EQ(raised, (std::vector<std::string>{"value:1", "click:1", "value:0", "click:0"}));
}

TEST_F(ButtonToggleTest, SettingIsDisableRaisesOnlyOnAChange) {
    Boot();
    RZButtonToggle* t = MakeToggle();
    t->SetisDisable(false);
    EXPECT_TRUE(raised.empty());
    t->SetisDisable(true);
    // Setting the state from code raises onValueChange but not onClick, unlike a tap.
    EXPECT_EQ(raised, std::vector<std::string>{"value:1"});
    EXPECT_EQ(image->overrideSprite, t->m_disableSp);
    // Setting the same value again returns without raising anything, so listeners may set the
    // state themselves without an endless loop.
    t->SetisDisable(true);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(ButtonToggleTest, NonInteractableToggleIgnoresClicks) {
    Boot();
    RZButtonToggle* t = MakeToggle();
    t->SetInteractable(false);
    PointerEventData d = Left();
    t->OnPointerClick(d);
    EXPECT_FALSE(t->isDisable());
    // Neither callback runs: a refused click raises no onClick either.
    EXPECT_TRUE(raised.empty());
}
