/*
 * Loads a one-object scene from JSON, holding an Animator and the controller under test, and steps
 * it to see how clip events become callbacks and when the animator is switched on or off.
 * LoadPopup builds the object and wires the callbacks to one list of strings, so order and
 * arguments are compared together. Boot has to come first in each test, since loading uses the
 * running scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/scene_file.h"
#include "game/ui/rz_animator_ctrl.h"
#include "widget_fixture.h"

using namespace escape;
using nlohmann::json;
using widgettest::WidgetFixture;

class AnimatorCtrlTest : public WidgetFixture {
protected:
    // "Pop": x from 0 to 4 over 1 s, calling onRZEvent("mid") at 0.5 and onRZAnimateComplete at the end.
    SceneObject* LoadPopup(bool loop, bool autoPlay) {
        // In nlohmann::json a braced list whose elements are all pairs starting with a string
        // becomes an object, and other lists become arrays. The brace depth here therefore decides
        // the structure, and one pair too few or too many changes it.
        json clip = {{"length", 1.0},
                     {"tracks", {{{"property", "position"}, {"keys", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {4, 0, 0}}}}}}}},
                     {"events", {{{"time", 0.5}, {"function", "onRZEvent"}, {"string", "mid"}}, {{"time", 1.0}, {"function", "onRZAnimateComplete"}}}}};
        json doc = {{"objects",
                     {{{"name", "Popup"},
                       {"components",
                        {{{"class", "Animator"}, {"layers", {{{"name", "Base"}, {"states", {{{"name", "Pop"}, {"clip", clip}, {"loop", loop}}}}}}}},
                         {{"class", "RZAnimatorCtrl"}, {"m_IsAutoPlay", autoPlay}}}}}}}};
        LoadResult result = LoadSceneDocument(doc, "popup.json", Run().Scenes().Active().handle);
        EXPECT_TRUE(result.ok) << result.error;
        SceneObject* o = result.roots.at(0);
        ctrl = o->GetComponent<RZAnimatorCtrl>();
        animator = o->GetComponent<Animator>();
        // Set after loading but before the first step, so no event of an automatically played clip
        // is missed.
        ctrl->onComplete = [this](const std::string& c) { calls.push_back("complete:" + c); };
        ctrl->onLoopComplete = [this](const std::string& c) { calls.push_back("loop:" + c); };
        ctrl->onEvent = [this](const std::string& c, const std::string& e) { calls.push_back("event:" + c + ":" + e); };
        return o;
    }
    RZAnimatorCtrl* ctrl = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> calls;
};

struct CompleteCase {
    bool loop;
    bool enabledAfter;
    std::vector<std::string> calls;
};

class AnimatorCtrlComplete : public AnimatorCtrlTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(AnimatorCtrlComplete, EndOfTheClipCallsTheRightCallback) {
    Boot();
    SceneObject* o = LoadPopup(GetParam().loop, true);
    for (int i = 0; i < 60; ++i) Run().Step();  // one second at 60 frames a second
    // The exact list also shows that the end of the clip reaches just one of the two end
    // callbacks: complete for a single run, loop for a looping one.
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(animator->Enabled(), GetParam().enabledAfter);
    EXPECT_EQ(ctrl->m_clipName, "Pop");
    (void)o;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorCtrlComplete,
                         ::testing::Values(CompleteCase{false, false, {"event:Pop:mid", "complete:Pop"}},
                                           CompleteCase{true, true, {"event:Pop:mid", "loop:Pop"}}));

TEST_F(AnimatorCtrlTest, WithoutAutoPlayTheAnimatorWaitsForPlay) {
    Boot();
    SceneObject* o = LoadPopup(false, false);
    Run().Step();
    EXPECT_FALSE(animator->Enabled());
    EXPECT_EQ(ctrl->m_clipName, "");
    ctrl->Play("Pop");
    EXPECT_TRUE(animator->Enabled());
    for (int i = 0; i < 30; ++i) Run().Step();
    // 30 frames at 60 a second are 0.5 s, half of the clip, so x is 4 * 0.5 = 2.
    EXPECT_NEAR(o->GetTransform()->LocalPosition().x, 2, 1e-3f);
    ctrl->Pasue();
    Run().Step();
    EXPECT_NEAR(o->GetTransform()->LocalPosition().x, 2, 1e-3f);
    ctrl->Resume();
    Run().Step();
    EXPECT_GT(o->GetTransform()->LocalPosition().x, 2);
}

TEST_F(AnimatorCtrlTest, StopBeginAndStopEndFreezeOnTheFirstAndLastFrame) {
    Boot();
    SceneObject* o = LoadPopup(false, true);
    Run().Step();
    ctrl->StopEnd("Pop");
    // Read without a step: StopEnd applies the pose at once.
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalPosition().x, 4);
    EXPECT_FALSE(animator->Enabled());
    ctrl->StopBegain("Pop");
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalPosition().x, 0);
    // Ten frames of a running clip would bring x to about 0.67, so staying at 0 proves the freeze.
    for (int i = 0; i < 10; ++i) Run().Step();
    EXPECT_FLOAT_EQ(o->GetTransform()->LocalPosition().x, 0);
    EXPECT_TRUE(calls.empty());  // freezing fires no events
}

TEST_F(AnimatorCtrlTest, UnsetCallbacksAreSkipped) {
    Boot();
    LoadPopup(false, true);
    Run().Step();
    ctrl->onComplete = nullptr;
    ctrl->onEvent = nullptr;
    ctrl->onRZEvent("x");
    ctrl->onRZAnimateComplete();
    // Finishing the clip still disables the animator when nobody listens for it.
    EXPECT_FALSE(animator->Enabled());
    EXPECT_TRUE(calls.empty());
}
