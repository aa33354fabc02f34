// Plays the sample scene's script headless, with taps through the event
// system and the 2D ray caster, the way a player would.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/script/step_registry.h"
#include "engine/core/run.h"
#include "engine/fsm/register_fsm_types.h"
#include "engine/fsm/state_machine.h"
#include "tests/support/files.h"

using namespace escape;
using namespace escape::script;

namespace {

// Reads a script, checks it against the registered steps and plays it on the given run. The check
// uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed check is
// therefore recorded and the script is still played.
ScriptOutcome PlayScript(const std::string& file, RunContext& run) {
    StepRegistry steps;
    RegisterBasicSteps(steps);
    RegisterObjectSteps(steps);
    Script script = SplitScript(escape::testing::ReadTextFile(file), file);
    EXPECT_EQ(CheckScript(script, steps), "");
    ScriptHost host;
    host.frame = [&run] {
        run.Step();
        return true;
    };
    // There is no picture to take here, so a request for a shot fails and hands back a reason.
    host.shot = [](const std::string&, std::string& why) {
        why = "no shots here";
        return false;
    };
    return RunScript(script, steps, run, host);
}

}  // namespace

TEST(SampleFsmScene, ScriptPlaysThroughTheThreeStates) {
    // The machine and action classes must be registered before the scene that uses them is loaded.
    RegisterFsmTypes();
    escape::RunContext context;
    ASSERT_TRUE(context.Start("SampleFsm"));
    context.Step();  // the scene loads at the start of the first frame
    ScriptOutcome outcome = PlayScript(std::string(ESCAPE_SOURCE_DIR) + "/tests/engine/fsm/sample_fsm.script", context);
    EXPECT_TRUE(outcome.ok) << outcome.message;
}

TEST(SampleFsmScene, TapsOutsideTheLampChangeNothing) {
    RegisterFsmTypes();
    escape::RunContext context;
    ASSERT_TRUE(context.Start("SampleFsm"));
    context.Step();
    context.Step();
    StepRegistry steps;
    RegisterBasicSteps(steps);
    StepContext ctx(context, {[&context] { context.Step(); return true; }, nullptr}, steps.ScreenPointFinders());
    // The miss comes first and must leave the lamp Dark. The hit that follows shows that taps do
    // reach the scene, so the first result is not just a dead input chain.
    ASSERT_TRUE(ctx.TapWorld({3, 3, 0}));
    StateMachine* lamp = context.Find("Room/Lamp")->GetComponent<StateMachine>();
    EXPECT_EQ(lamp->ActiveStateName(), "Dark");
    ASSERT_TRUE(ctx.TapObject("Room/Lamp"));
    EXPECT_EQ(lamp->ActiveStateName(), "Lit");
}
