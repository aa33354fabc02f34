// The machine controller and the game-layer helpers.
#include <gtest/gtest.h>

#include "engine/core/run.h"
#include "game/level/vt_fsm_controller.h"
#include "game/level/vt_help_utils.h"
#include "tests/game/level/level_fixture.h"

namespace leveltest {
namespace {

using escape::StateMachine;
using escape::VTFsmController;
using escape::VTHelpUtils;

// Two objects with the same states let a test switch one and use the other as a control. They
// stand at x -3 and 3, so their colliders, 2 units wide, don't overlap. The states have no
// transitions and no actions, so a change of state can only come from the test's own calls.
JsonList Lamps() {
    return {ObjectJson("Lamp", {StateJson("Dark"), StateJson("Lit")}, -3, 0),
            ObjectJson("Other", {StateJson("Dark"), StateJson("Lit")}, 3, 0),
            Json{{"name", "Controller"}, {"components", Json::array({Json{{"class", "VTFsmController"}}})}}};
}

TEST(VTFsmController, SwitchesOnlyTheMachinesRegisteredWithIt) {
    LevelFixture level;
    level.Boot(Lamps());
    VTFsmController* controller = VTFsmController::SP();
    ASSERT_NE(controller, nullptr);
    // The instance is the component that the scene file brought in, not one made on demand by
    // SP().
    EXPECT_EQ(controller->Owner(), level.Find("Controller"));
    StateMachine* lamp = level.Machine("Lamp");
    StateMachine* other = level.Machine("Other");

    EXPECT_TRUE(controller->AddFsm(lamp));
    EXPECT_FALSE(controller->AddFsm(lamp));  // refused: registered already
    controller->ChangeFSMState(lamp, "Lit");
    controller->ChangeFSMState(other, "Lit");  // never registered: ignored
    EXPECT_EQ(lamp->ActiveStateName(), "Lit");
    EXPECT_EQ(other->ActiveStateName(), "Dark");

    controller->RemoveFsm(other);  // not registered: nothing
    controller->RemoveFsm(lamp);
    // The lamp is Lit at this point, so asking for Dark would show if the removed machine were
    // still being switched.
    controller->ChangeFSMState(lamp, "Dark");
    EXPECT_EQ(lamp->ActiveStateName(), "Lit");
    EXPECT_TRUE(controller->AddFsm(lamp));  // may come back after removal
}

TEST(VTFsmController, TheLastCreatedIsTheInstanceUntilItIsGone) {
    LevelFixture level;
    level.Boot(Lamps());
    VTFsmController* first = VTFsmController::SP();
    // The scene's controller is still alive when the second one is made. SP() has to change over
    // at once, with no frame in between.
    auto* second = level.Run().CreateObject("Second")->AddComponent<VTFsmController>();
    EXPECT_EQ(VTFsmController::SP(), second);
    ASSERT_NE(first, second);
    // The first controller still exists after this, so code that calls SP() must expect null even
    // while a controller is in the scene.
    level.Run().Objects().Destroy(second->Owner());
    level.Step();
    EXPECT_EQ(VTFsmController::SP(), nullptr);  // not the first again, and never a dangling one
}

TEST(VTHelpUtils, ChangeFSMStateSwitchesARunningMachineAndSetsTheStartOfOneNotStarted) {
    LevelFixture level;
    Json later = ObjectJson("Later", {StateJson("Dark"), StateJson("Lit")}, 0, 3);
    later["active"] = false;  // its machine starts when the object is switched on
    JsonList objects = Lamps();
    objects.push_back(later);
    level.Boot(objects);
    StateMachine* running = level.Machine("Lamp");
    // "Later" was pushed last, so it is the last root object. The name check below stops the test
    // if that order ever changes.
    escape::SceneObject* laterObject = level.Run().Objects().RootObjects().back();
    ASSERT_EQ(laterObject->Name(), "Later");
    StateMachine* waiting = laterObject->GetComponent<StateMachine>();
    ASSERT_FALSE(waiting->Initialised());

    VTHelpUtils::ChangeFSMState(running, "Lit");
    // The same call has two outcomes. The started machine enters Lit at once and its start state
    // stays empty, while the waiting one only has the name stored and has no active state until
    // its object is switched on and a frame has run.
    VTHelpUtils::ChangeFSMState(waiting, "Lit");
    EXPECT_EQ(running->ActiveStateName(), "Lit");
    EXPECT_EQ(running->StartState(), "");
    EXPECT_EQ(waiting->ActiveStateName(), "");
    EXPECT_EQ(waiting->StartState(), "Lit");
    laterObject->SetActive(true);
    level.Step();
    EXPECT_EQ(waiting->ActiveStateName(), "Lit");
}

TEST(VTHelpUtils, ItemDragLayerReadsAsNoneOnceItsTransformIsGone) {
    {
        escape::RunContext run;
        EXPECT_EQ(VTHelpUtils::ItemDragLayer(), nullptr);
        escape::SceneObject* layer = run.CreateObject("DragLayer", true);
        // The test builds a bare run without LevelFixture, because the drag layer needs no scene,
        // only a transform that can be destroyed.
        VTHelpUtils::SetItemDragLayer(layer->GetTransform());
        EXPECT_EQ(VTHelpUtils::ItemDragLayer(), layer->GetTransform());
        run.Objects().Destroy(layer);
        run.Step();
        EXPECT_EQ(VTHelpUtils::ItemDragLayer(), nullptr);
        // A layer is left set when this run ends, so the last check would fail if the value
        // outlived its run.
        VTHelpUtils::SetItemDragLayer(run.CreateObject("Again", true)->GetTransform());
    }
    escape::RunContext next;
    EXPECT_EQ(VTHelpUtils::ItemDragLayer(), nullptr);  // each run has its own
}

// One row of the table below: the tag put into the run's options and the exact text that
// SystemLanguage() must return for it.
struct LanguageCase {
    const char* tag;  // the run's system language, as the environment gives it
    const char* code;
};

class SystemLanguageCases : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SystemLanguageCases, GivesTheGamesLanguageCode) {
    const LanguageCase& c = GetParam();
    escape::RunOptions options;
    // The tag has to be in the options before the run is built from them. SystemLanguage() takes
    // no argument and works from the current run.
    options.language = c.tag;
    escape::RunContext run(options);
    EXPECT_EQ(VTHelpUtils::SystemLanguage(), c.code) << c.tag;
}

// The rows fix these rules: Chinese gives "zh-cn" unless the tag names TW, HK, MO or Hant, which
// give "zh-hk". Both "-" and "_" separate the parts, and an ending such as ".UTF-8" makes no
// difference. Japanese gives "jp" and Korean "ko", and the other tags listed, even "C", fall back
// to "en".
INSTANTIATE_TEST_SUITE_P(
    Tags, SystemLanguageCases,
    ::testing::Values(LanguageCase{"zh", "zh-cn"},                // Chinese, unspecified
                      LanguageCase{"zh_CN.UTF-8", "zh-cn"}, LanguageCase{"zh-Hans", "zh-cn"},
                      LanguageCase{"zh-SG", "zh-cn"},             // simplified
                      LanguageCase{"zh_TW.UTF-8", "zh-hk"}, LanguageCase{"zh-HK", "zh-hk"},
                      LanguageCase{"zh-Hant", "zh-hk"}, LanguageCase{"zh-MO", "zh-hk"},  // traditional
                      LanguageCase{"ja_JP.UTF-8", "jp"}, LanguageCase{"ja", "jp"},
                      LanguageCase{"ko-KR", "ko"}, LanguageCase{"ko", "ko"},
                      LanguageCase{"en_US.UTF-8", "en"}, LanguageCase{"en-GB", "en"},
                      LanguageCase{"fr_FR", "en"}, LanguageCase{"de", "en"}, LanguageCase{"ru_RU", "en"},
                      LanguageCase{"pt-BR", "en"}, LanguageCase{"C", "en"}));

TEST(VTHelpUtils, SystemLanguageIsReadAfreshEachTime) {
    escape::RunOptions options;
    options.language = "ja_JP";
    escape::RunContext run(options);
    EXPECT_EQ(VTHelpUtils::SystemLanguage(), "jp");
    // The value is changed after a first read has returned "jp". A result remembered from that
    // read would still be "jp" here.
    run.App().systemLanguage = escape::SystemLanguage::ChineseTraditional;
    EXPECT_EQ(VTHelpUtils::SystemLanguage(), "zh-hk");
}

}  // namespace
}  // namespace leveltest
