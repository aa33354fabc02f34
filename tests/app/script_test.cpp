// The script runner: reading scripts, checking them against the registered
// steps, and what the basic steps do to a run.
#include <gtest/gtest.h>

#include "app/script/script_runner.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "tests/support/temp_folder.h"

namespace {

using escape::SceneObject;
using escape::TouchPhase;
using escape::Vec2;
using escape::script::RegisterBasicSteps;
using escape::script::RunScript;
using escape::script::Script;
using escape::script::ScriptHost;
using escape::script::SplitScript;
using escape::script::StepRegistry;

StepRegistry BasicSteps() {
    StepRegistry r;
    RegisterBasicSteps(r);
    return r;
}

// Builds a host whose frame callback steps the run. With a counter given, each frame adds one to
// it, and the callback returns false once it has reached the limit; with a null counter neither
// applies, so a limit passed without one has no effect. The run and the counter are captured, not
// copied, and must outlive the host. No shot callback is set, which the failing "shot" case
// further down relies on.
ScriptHost StepsOf(escape::RunContext& run, int* frames = nullptr, int limit = 1000) {
    ScriptHost host;
    host.frame = [&run, frames, limit]() mutable {
        // Tested before stepping, so a limit of 2 runs exactly two frames and the third call
        // reports the end. The count is whatever the caller left in it: a counter reused for a
        // second script starts partway to the limit unless it is zeroed.
        if (frames && *frames >= limit) return false;
        run.Step();
        if (frames) ++*frames;
        return true;
    };
    return host;
}

TEST(Scripts, SplitIntoStepsSkippingCommentsAndBlankLines) {
    Script s = SplitScript("# heading\n\n  tap  Room/Big Door  \nframes 2\r\n   # indented comment\nlog\n", "x.script");
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].number, 3);
    EXPECT_EQ(s.lines[0].step, "tap");
    EXPECT_EQ(s.lines[0].rest, "Room/Big Door");
    // The arguments split at spaces while the rest keeps its inner space, which is how a path such
    // as "Room/Big Door" can reach a step in one piece.
    EXPECT_EQ(s.lines[0].args, (std::vector<std::string>{"Room/Big", "Door"}));
    // This line ended in "\r\n"; a bare "2" means the carriage return was dropped and cannot spoil
    // number parsing.
    EXPECT_EQ(s.lines[1].args, (std::vector<std::string>{"2"}));
    EXPECT_EQ(s.lines[2].number, 6);
    EXPECT_TRUE(s.lines[2].args.empty());
}

// One script text and what the checker must say of it. The name becomes part of the test's name,
// so it must be unique and made of letters and digits; the problem is a fragment to look for, not
// the whole message.
struct CheckCase {
    const char* name;
    const char* text;
    const char* problem;  // "" when the script is well formed
};

class ScriptChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ScriptChecks, FindTheFirstBadLine) {
    Script s = SplitScript(GetParam().text, "s.script");
    // The check takes the script and the registry but no run, so the scenes and paths in these
    // texts need not exist.
    std::string problem = escape::script::CheckScript(s, BasicSteps());
    // An empty fragment would be found in any message, so the well-formed cases need their own
    // branch with an exact comparison.
    if (std::string(GetParam().problem).empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptChecks,
    ::testing::Values(
        CheckCase{"EveryBasicStep",
                  "frames 2\nwait 0.5\ntap A/B\nexpect-scene S\nexpect-active A\nshot one\nkey escape\nlog hi there\n",
                  ""},
        CheckCase{"UnknownStep", "frames 1\n\njump A\n", "s.script:3: unknown step \"jump\""},
        CheckCase{"FramesNeedsACount", "frames\n", "s.script:1: wrong arguments for \"frames\" (usage: frames N)"},
        CheckCase{"FramesNotANumber", "frames ten\n", "s.script:1: frames: N must be a whole number"},
        CheckCase{"NegativeFrames", "frames -1\n", "whole number"},
        CheckCase{"TooManyArguments", "expect-scene A B\n", "wrong arguments"},
        CheckCase{"WaitNotANumber", "wait soon\n", "SECONDS must be a number"},
        CheckCase{"TapNeedsAPath", "tap\n", "usage: tap PATH"},
        CheckCase{"UnknownKey", "key f13\n", "unknown key \"f13\""},
        CheckCase{"ShotNameWithAPath", "shot ../../etc/x\n", "plain file name"},
        CheckCase{"ShotNameHidden", "shot .x\n", "plain file name"},
        CheckCase{"SwipeAndWaitScene", "swipe Room/Big Door by -10 2.5\nwait-scene Other\n", ""},
        CheckCase{"SwipeWithoutBy", "swipe Room/Big Door 10 20\n", "must end in \"by DX DY\""},
        CheckCase{"SwipeByNotNumbers", "swipe Room/Door by ten 20\n", "must end in \"by DX DY\""},
        CheckCase{"SwipeWithoutAPath", "swipe by 1 2\n", "usage: swipe PATH by DX DY"}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the touch phases it sees each frame.
struct TouchWatcher : escape::Component {
    // Both lists grow together, one entry for each touch in each update, so the same index in both
    // describes the same touch.
    std::vector<TouchPhase> phases;
    std::vector<Vec2> points;
    void OnUpdate() override {
        auto& input = escape::RunContext::Current().GetInput();
        for (const auto& t : input.Touches()) {
            phases.push_back(t.phase);
            points.push_back(t.position);
        }
    }
};

struct SceneFixture : ::testing::Test {
    escape::RunContext run{{.assetsDir = ESCAPE_ASSETS_DIR}};
    StepRegistry steps = BasicSteps();
    // A failed assertion here keeps the test body from running, so the tests can use objects of
    // the Sample scene without checking for null. The frame stepped here goes past the host and
    // shows up in no test's frame counter.
    void SetUp() override {
        ASSERT_TRUE(run.Start("Sample"));
        run.Step();
    }
    // Takes a text through the whole path: split, check, run. A text that fails the check is
    // reported but still run, since the check is an expectation and not an assertion. Messages
    // start with "t.script" and the line. The limit matters when a counter is passed too.
    escape::script::ScriptOutcome Play(const std::string& text, int* frames = nullptr, int limit = 1000) {
        Script s = SplitScript(text, "t.script");
        EXPECT_EQ(escape::script::CheckScript(s, steps), "");
        return RunScript(s, steps, run, StepsOf(run, frames, limit));
    }
};

using ScriptSteps = SceneFixture;

TEST_F(ScriptSteps, TapGoesThroughTheInputAtTheObjectsScreenPoint) {
    auto* watcher = run.Find("Camera")->AddComponent<TouchWatcher>();
    run.Step();  // the watcher starts
    auto outcome = Play("tap Room/Door/Handle\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // Exact equality: one press and one lift, with no touch record between or after them.
    EXPECT_EQ(watcher->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    // The handle is at (2.5, 0) in a 1080 x 1920 screen showing 10 units of height.
    Vec2 expected{540 + 2.5f * 192, 960};
    ASSERT_EQ(watcher->points.size(), 2u);
    // 1920 pixels over 10 units give 192 pixels a unit, so x is 540 + 480 = 1020, and y is half
    // the screen's height, 960.
    EXPECT_NEAR(watcher->points[0].x, expected.x, 1e-3f);
    EXPECT_NEAR(watcher->points[0].y, expected.y, 1e-3f);
}

TEST_F(ScriptSteps, ExpectationsReportWhatTheyFound) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\nexpect-scene Welcome\n", "t.script:2: expect-scene Welcome: found the scene \"Sample\""},
        {"expect-active Room/Shelf\n", "t.script:1: expect-active Room/Shelf: found it inactive"},
        {"expect-active Room/Nothing\n", "t.script:1: expect-active Room/Nothing: found no object at \"Room/Nothing\""},
        {"tap Room/Shelf\n", "found \"Room/Shelf\" inactive"},
        {"tap Nowhere\n", "found no object at \"Nowhere\""},
        {"shot first\n", "takes no screenshots"},
    };
    // The cases share one run and follow each other in the same scene, so a case that changed the
    // scene would alter what the later ones find.
    for (const Case& c : cases) {
        auto outcome = Play(c.script);
        EXPECT_FALSE(outcome.ok) << c.script;
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
}

TEST_F(ScriptSteps, TapWithoutAMainCameraFails) {
    run.Objects().Destroy(run.Find("Camera"));
    // A frame runs between the destruction and the tap, so the script meets the scene with the
    // camera gone. The door is still there, which makes the missing screen point the reason for
    // the failure and not a missing object.
    run.Step();
    auto outcome = Play("tap Room/Door\n");
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("no screen point"), std::string::npos) << outcome.message;
}

TEST_F(ScriptSteps, FramesAndWaitsRunTheirFrames) {
    int frames = 0;
    ASSERT_TRUE(Play("frames 3\n", &frames).ok);
    EXPECT_EQ(frames, 3);
    // The host adds to the counter and does not set it, so it is zeroed before each script whose
    // frames are compared exactly.
    frames = 0;
    run.GetTime().timeScale = 0;  // waits count unscaled time, so a paused game still passes them
    ASSERT_TRUE(Play("wait 0.5\n", &frames).ok);
    EXPECT_EQ(frames, 30);  // at the 1/60 s step
    frames = 0;
    // A wait of zero still runs one frame, not none.
    ASSERT_TRUE(Play("wait 0\n", &frames).ok);
    EXPECT_EQ(frames, 1);
}

TEST_F(ScriptSteps, ARunThatEndsCutsTheScriptShort) {
    int frames = 0;
    auto outcome = Play("frames 5\nexpect-scene Sample\n", &frames, 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.failedLine, 1);
    EXPECT_NE(outcome.message.find("the run ended"), std::string::npos);
}

TEST_F(ScriptSteps, KeyPressesTheKeyForOneFrame) {
    // Adds one for each update in which the key counts as newly pressed; the script's "escape"
    // arrives as the Back key.
    struct BackWatcher : escape::Component {
        int downs = 0;
        void OnUpdate() override { downs += escape::RunContext::Current().GetInput().GetKeyDown(escape::Key::Back); }
    };
    auto* w = run.Find("Camera")->AddComponent<BackWatcher>();
    run.Step();
    // The two extra frames give a key that stayed newly pressed the chance to be counted again.
    ASSERT_TRUE(Play("key escape\nframes 2\n").ok);
    EXPECT_EQ(w->downs, 1);
}

TEST_F(ScriptSteps, LaterScreenPointFindersComeFirst) {
    // The UI layer plugs in like this for rect objects.
    steps.AddScreenPointFinder([](SceneObject& o) -> std::optional<Vec2> {
        // Compares the object's own name, not its path. An empty result leaves the object to the
        // finders added earlier.
        if (o.Name() == "Door") return Vec2{7, 9};
        return std::nullopt;
    });
    auto* watcher = run.Find("Camera")->AddComponent<TouchWatcher>();
    run.Step();
    ASSERT_TRUE(Play("tap Room/Door\n").ok);
    ASSERT_FALSE(watcher->points.empty());
    // The made-up point arriving unchanged shows that this finder was asked before the one the
    // basic steps brought in.
    EXPECT_EQ(watcher->points[0], (Vec2{7, 9}));
}

TEST_F(ScriptSteps, GameStepsJoinThroughTheRegistry) {
    std::vector<std::string> seen;
    // At least one argument is needed, and -1 sets no upper bound: "press Quit Now" has two and
    // must still pass the check in Play. The step reads the rest of the line, so the button's name
    // keeps its space. The list is captured by reference and must be alive while scripts run.
    steps.Add({"press", "press BUTTON", 1, -1, nullptr, [&](escape::script::StepContext& ctx, const auto& line) {
                   seen.push_back(line.rest);
                   // The step passes on what Fail returns as its own result. It gives only the
                   // finding; the file, line and step text in the final message are put in front
                   // by the runner.
                   return line.rest == "Play" ? true : ctx.Fail("found no button \"" + line.rest + "\"");
               }});
    auto ok = Play("press Play\n");
    EXPECT_TRUE(ok.ok);
    auto bad = Play("press Quit Now\n");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "t.script:1: press Quit Now: found no button \"Quit Now\"");
    EXPECT_EQ(seen, (std::vector<std::string>{"Play", "Quit Now"}));
}

TEST_F(ScriptSteps, ScreenshotsGoThroughTheHost) {
    // Play makes its own host without a shot callback, so this test splits and runs the script
    // itself to supply one.
    Script s = SplitScript("shot menu\n", "t.script");
    ScriptHost host = StepsOf(run);
    std::vector<std::string> shots;
    host.shot = [&](const std::string& name, std::string&) {
        shots.push_back(name);
        return true;
    };
    EXPECT_TRUE(RunScript(s, steps, run, host).ok);
    EXPECT_EQ(shots, (std::vector<std::string>{"menu"}));
}

TEST_F(ScriptSteps, SwipeDrawsAFingerFromTheObjectAndHoldsItBeforeLifting) {
    auto* watcher = run.Find("Camera")->AddComponent<TouchWatcher>();
    run.Step();
    auto outcome = Play("swipe Room/Door/Handle by -100 300\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // Asserted because the record before the last is read below, and it must be a different one
    // from the press.
    ASSERT_GE(watcher->phases.size(), 3u);
    EXPECT_EQ(watcher->phases.front(), TouchPhase::Began);
    EXPECT_EQ(watcher->phases.back(), TouchPhase::Ended);
    const Vec2 from = watcher->points.front();
    EXPECT_NEAR(from.x, 540 + 2.5f * 192, 1e-3f);
    // It ends where the move took it, and is still for a while before lifting.
    const Vec2 to = watcher->points.back();
    // The distances are screen pixels added to the starting point: from (1020, 960) the finger
    // goes to (920, 1260).
    EXPECT_NEAR(to.x - from.x, -100, 1e-3f);
    EXPECT_NEAR(to.y - from.y, 300, 1e-3f);
    // The record just before the lift is already at the end point, so the finger does not lift in
    // the middle of its movement.
    const Vec2 held = watcher->points[watcher->points.size() - 2];
    EXPECT_NEAR(held.x, to.x, 1e-3f);
    EXPECT_NEAR(held.y, to.y, 1e-3f);

    outcome = Play("swipe Room/Nowhere by 1 1\n");
    EXPECT_NE(outcome.message.find("found no object at \"Room/Nowhere\""), std::string::npos) << outcome.message;
}

TEST_F(ScriptSteps, WaitSceneRunsFramesUntilTheSceneIsActive) {
    int frames = 0;
    auto outcome = Play("wait-scene Sample\n", &frames);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(frames, 0);  // already there
    // The load is followed by at least one frame before the scene counts as active, so the step
    // has to run frames and not just look once.
    run.Scenes().LoadScene("SampleUI");
    outcome = Play("wait-scene SampleUI\n", &frames);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_GE(frames, 1);
    frames = 0;
    // Nothing asks for Sample again, so the wait gives up by itself after 600 frames. That is
    // below the host's default limit of 1000; a lower limit there would end the run first and give
    // another message.
    outcome = Play("wait-scene Sample\n", &frames);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("found the scene \"SampleUI\" still active after 600 frames"), std::string::npos)
        << outcome.message;
    EXPECT_EQ(frames, 600);
}

// Scripts that include others, written into a folder of their own.
class Includes : public ::testing::Test {
protected:
    escape::testing::TempFolder folder{"escape-include"};
    void SetUp() override {
        folder.Write("level.script", "# heading\nlevel s1\nexpect-scene Level1\n\nframes 1\ntap Room/Big Door\n");
        folder.Write("sub/nested.script", "frames 1\ninclude ../level.script\n");
    }
    // The expanded script, or the problem.
    std::pair<Script, std::string> Expand(const std::string& text) {
        // The main script is never written to disk; its name only places it in the folder, so that
        // "level.script" is looked for beside it.
        Script s = SplitScript(text, (folder / "main.script").string());
        std::string problem = escape::script::ExpandIncludes(s);
        return {s, problem};
    }
};

TEST_F(Includes, BringInTheStepsOfAnotherScriptAsItWritesThem) {
    // With "after", the lines up to and including the named one are left out, so the first include
    // brings two steps and the second all four. With the two steps of the main script that makes
    // eight.
    auto [s, problem] = Expand("frames 2\ninclude level.script after expect-scene Level1\ninclude level.script\nlog end\n");
    ASSERT_EQ(problem, "");
    std::vector<std::string> texts;
    for (const auto& line : s.lines) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"frames 2", "frames 1", "tap Room/Big Door", "level s1", "expect-scene Level1",
                                               "frames 1", "tap Room/Big Door", "log end"}));
    // Each included line keeps its own file and line, and the part it came in with.
    const std::string level = (folder / "level.script").lexically_normal().string();
    // An empty file and part 0 mark a line of the main script itself.
    EXPECT_EQ(s.lines[0].file, "");
    EXPECT_EQ(s.lines[0].part, 0);
    EXPECT_EQ(s.lines[2].file, level);
    EXPECT_EQ(s.lines[2].number, 6);
    EXPECT_EQ(s.lines[2].rest, "Room/Big Door");
    // Parts number the includes, not the files: the same script brought in twice gives parts 1 and
    // 2.
    EXPECT_EQ(s.lines[1].part, 1);
    EXPECT_EQ(s.lines[3].part, 2);
    EXPECT_EQ(s.lines[7].part, 0);
}

TEST_F(Includes, SayWhatIsWrongWhereTheIncludeIs) {
    struct Case {
        const char* text;
        const char* problem;
    };
    for (const Case& c : {Case{"frames 1\ninclude missing.script\n", "main.script:2: include: found no readable script"},
                          Case{"include level.script after tap Room/Small Door\n",
                               "main.script:1: include: found no line \"tap Room/Small Door\" in"},
                          Case{"include sub/nested.script\n", "nested.script:2: including another script"},
                          Case{"include\n", "usage: include FILE [after STEP]"},
                          Case{"include level.script later frames 1\n", "usage: include FILE [after STEP]"},
                          Case{"include level.script after\n", "usage: include FILE [after STEP]"}}) {
        auto [s, problem] = Expand(c.text);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
    }
}

TEST_F(Includes, AFailedIncludedStepNamesItsOwnFileAndLine) {
    escape::RunContext run{{.assetsDir = ESCAPE_ASSETS_DIR}};
    ASSERT_TRUE(run.Start("Sample"));
    run.Step();
    // Starting after "level s1" leaves out a step the basic registry does not know, so the check
    // passes. The expectation that follows then fails, because the active scene is Sample and not
    // Level1.
    auto [s, problem] = Expand("frames 1\ninclude level.script after level s1\n");
    ASSERT_EQ(problem, "");
    StepRegistry steps = BasicSteps();
    ASSERT_EQ(escape::script::CheckScript(s, steps), "");
    auto outcome = RunScript(s, steps, run, StepsOf(run));
    EXPECT_FALSE(outcome.ok);
    const std::string where = (folder / "level.script").lexically_normal().string() + ":3: expect-scene Level1:";
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the included file's path and line.
    EXPECT_EQ(outcome.message.rfind(where, 0), 0u) << outcome.message;
    EXPECT_EQ(outcome.failedLine, 3);
}

}  // namespace
