#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/script/script_runner.h"
#include "app/script/step_registry.h"
#include "engine/core/run.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_types.h"
#include "tests/support/files.h"

namespace escape {
namespace {

// Runs the sample script headless: it taps the canvas button and the door
// and expects what their handlers switch on.
TEST(SampleUiScript, TapsAUiButtonAndASceneObject) {
    RegisterUiTypes();
    escape::RunContext run;
    script::StepRegistry steps;
    script::RegisterBasicSteps(steps);
    steps.AddScreenPointFinder([](SceneObject& o) { return ScreenCenterOf(o); });
    ASSERT_TRUE(run.Start("SampleUI"));
    run.Step();
    ASSERT_NE(run.Find("Canvas/Panel/OkButton"), nullptr);
    EXPECT_FALSE(run.Find("Room/Door")->GetComponent<Toggle>()->IsOn());

    std::string file = std::string(ESCAPE_SOURCE_DIR) + "/tests/engine/ui/sample_ui.script";
    script::Script s = script::SplitScript(testing::ReadTextFile(file), file);
    ASSERT_FALSE(s.lines.empty());
    ASSERT_EQ(script::CheckScript(s, steps), "");
    script::ScriptHost host;
    host.frame = [&run] {
        run.Step();
        return true;
    };
    host.shot = [](const std::string&, std::string& why) {
        why = "no frames here";
        return false;
    };
    script::ScriptOutcome outcome = script::RunScript(s, steps, run, host);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    // Each handler ran once: a second tap would have switched them off again.
    EXPECT_TRUE(run.Find("Canvas/Panel/Status")->GetComponent<Toggle>()->IsOn());
    EXPECT_TRUE(run.Find("Room/Door")->GetComponent<Toggle>()->IsOn());
}

}  // namespace
}  // namespace escape
