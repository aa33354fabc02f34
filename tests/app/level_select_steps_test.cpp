// The script steps around the level select, on the game booted as the
// executable boots it: set-progress (a save made as escape-tool save-make
// makes it), expect-saved-progress, expect-inactive and expect-sprite.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/game/screens/shipped_game.h"
#include "game/effects/effects_random.h"
#include "tools/tool_commands.h"

namespace escape::testing {
namespace {

// "{seven}" and the like in a row's script stand for these files.
struct PreparedFiles {
    // The folder is the first member, so it exists before the constructor body writes into it and
    // goes away with the struct.
    TempFolder folder{"escape-saves"};
    std::string Seven() const { return (folder / "seven.rezo").string(); }
    std::string Plain() const { return (folder / "plain.json").string(); }
    // WriteData takes a bare file name, so this file and the stranger are looked up through PathOf
    // instead of in the temporary folder.
    std::string List() const { return RZSaveData::SP().PathOf("list.rezo").string(); }
    std::string Stranger() const { return RZSaveData::SP().PathOf("stranger.rezo").string(); }
    // Scripts written for a fresh save, with none earned before them.
    std::string NoneEarned() const { return (folder / "none.script").string(); }
    std::string SevenEarned() const { return (folder / "seven.script").string(); }

    PreparedFiles() {
        // Levels 1 to 6 won, 7 open and seven achievements earned. The rows count on these
        // numbers: s6 won, s7 open, expect-achievements 7.
        const std::string seven = Progress{.won = {1, 2, 3, 4, 5, 6}, .open = {7}, .achievements = {1, 2, 3, 4, 5, 6, 7}}.Json();
        SaveMake(Seven(), seven);
        // Enciphered like a save, but no progress.
        RZSaveData::SP().WriteData("list.rezo", "[1, 2]");
        // Unlike the list, this is a JSON object, but none of its members belong to progress. It
        // reaches a later check, with a longer message.
        RZSaveData::SP().WriteData("stranger.rezo", "{\"Nothing\": 1}");
        // The same JSON as the good save but left as plain text, so the missing enciphering is all
        // that can get it refused.
        folder.Write("plain.json", seven);
        // The two small scripts differ only in the count they expect. Included after set-progress,
        // the one expecting 0 holds and the one expecting 7 does not.
        folder.Write("none.script", "expect-achievements 0\n");
        folder.Write("seven.script", "expect-achievements 7\n");
    }
    // A function of its own because ASSERT_EQ returns from the function it stands in, which works
    // only where that returns void and so not in a constructor. When it fails, only this function
    // is left and the constructor carries on.
    static void SaveMake(const std::string& file, const std::string& json) {
        std::istringstream in(json);
        std::ostringstream out, err;
        const std::vector<std::string> args = {"save-make", file};
        ASSERT_EQ(tool::Run(args, in, out, err), tool::kOk) << err.str();
    }
    std::string Fill(std::string text) const {
        // The first entry spells out std::pair so that the list's type can be deduced, and the
        // braced entries after it follow that type. The closing brace is part of each name, so
        // "{seven}" does not match inside "{seven-earned}".
        for (const auto& [name, path] : {std::pair{"{seven}", Seven()}, {"{plain}", Plain()}, {"{list}", List()}, {"{stranger}", Stranger()},
                                  {"{none}", NoneEarned()}, {"{seven-earned}", SevenEarned()}}) {
            // Searches from the start again after each replacement until the name is gone, so a
            // path must never contain its own placeholder or the loop would not end. In
            // "set-progress {seven}" the name is found at 13 and its 7 characters give way to the
            // path.
            for (size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, std::string(name).size(), path);
        }
        return text;
    }
};

class LevelSelectSteps : public ::testing::TestWithParam<StepCase> {
protected:
    // A fixture member, so the folder is made before the test body and outlives the game that runs
    // on it.
    TempFolder data;
};

TEST_P(LevelSelectSteps, HoldOrSayWhatTheyFound) {
    // Made inside the run: save-make enciphers under the run's application identifier.
    ShippedGame game(data.Path());
    ASSERT_TRUE(game.Start("Welcome"));
    PreparedFiles files;
    ExpectOutcome(game.Play(files.Fill(GetParam().script)), GetParam());
}

// Each row boots a game of its own on a fresh data folder, so the first-run rows see no progress
// set by another row. The include rows show that a part counts from its own start: with seven
// achievements earned before it, it finds 0, while the outer script still finds 7. The row's name
// becomes the test's name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, LevelSelectSteps,
    ::testing::Values(
        StepCase{"set_progress_replaces_the_progress_and_its_file",
                 "set-progress {seven}\nexpect-achievements 7\nexpect-progress s6 won\nexpect-progress s7 open\n"
                 "expect-saved-progress s7 open\n",
                 ""},
        StepCase{"the_level_select_opened_after_it_shows_it",
                 "set-progress {seven}\npress Canvas/StartBtn\nframes 2\nexpect-sprite Canvas/Key/Units Level/xzgq_sz_7\n"
                 "expect-inactive Canvas/List/Viewport/Levels/7/Lock\n",
                 ""},
        StepCase{"an_included_part_counts_what_was_earned_since_it_began",
                 "set-progress {seven}\ninclude {none}\nexpect-achievements 7\n", ""},
        StepCase{"an_included_part_says_what_was_earned_before_it",
                 "set-progress {seven}\ninclude {seven-earned}\n", "found 0 earned since "},
        StepCase{"set_progress_refuses_a_file_that_is_not_a_save", "set-progress {plain}\n",
                 "not enciphered with this game's save key (made with escape-tool save-make?)"},
        StepCase{"set_progress_refuses_a_save_of_something_else", "set-progress {list}\n", "no progress document"},
        StepCase{"set_progress_refuses_a_document_without_progress", "set-progress {stranger}\n",
                 "no progress document: it names none of the progress members"},
        StepCase{"saved_progress_of_a_first_run", "expect-saved-progress s1 open\nexpect-saved-progress s30 locked\n", ""},
        StepCase{"saved_progress_that_differs", "expect-saved-progress s2 open\n", "found s2 locked (0) in the save file"},
        StepCase{"inactive_holds", "press Canvas/StartBtn\nframes 2\nexpect-inactive Canvas/Key/Glow\n", ""},
        StepCase{"inactive_of_an_active_object", "expect-inactive Canvas/StartBtn\n", "found it active"},
        StepCase{"inactive_of_no_object", "expect-inactive Canvas/Nowhere\n", "found no object at \"Canvas/Nowhere\""},
        StepCase{"sprite_holds", "expect-sprite Canvas/StartBtn SpriteAtlas/UIAtlas#btn_wide_green\n", ""},
        StepCase{"sprite_that_differs", "expect-sprite Canvas/StartBtn Sprites/Welcome/Button\n",
                 "found it showing \"SpriteAtlas/UIAtlas#btn_wide_green\""},
        StepCase{"sprite_of_an_object_that_draws_none", "expect-sprite Canvas Sprites/Welcome/Button\n",
                 "found no image or sprite renderer on \"Canvas\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SeedStep, SeedsTheEffectsRandomSourceAsTheLaunchDoes) {
    TempFolder data;
    ShippedGame game(data.Path());
    ASSERT_TRUE(game.Start("Welcome"));
    // Eight draws from a wide range, so two different seeds giving the same list by chance is next
    // to impossible.
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(EffectsRandomInt(0, 1000000));
        return out;
    };
    SetEffectsRandomSeed(5);
    const std::vector<int> fromFive = draws();
    draws();  // the source moves on
    // The source has moved on by sixteen draws here, so only a real reseed can bring the first
    // list back.
    auto outcome = game.Play("seed 5\n");
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // Equal lists also show that nothing was drawn between the seed step and this call, since one
    // extra draw would shift the sequence.
    EXPECT_EQ(draws(), fromFive);
    ASSERT_TRUE(game.Play("seed 6\n").ok);
    // Guards against a step that ignores its number and seeds the same way each time.
    EXPECT_NE(draws(), fromFive);
}

TEST(LevelSelectStepsCheck, RefusesAMissingFileBeforeTheRun) {
    script::StepRegistry steps;
    // The checker knows steps through this registry, so they are registered before a script is
    // checked. No game is started in this test.
    RegisterPlaySteps(steps);
    EXPECT_NE(ScriptProblem("set-progress /no/such/save.rezo\n", "t.script", steps).find("FILE must be a readable file"),
              std::string::npos);
    EXPECT_NE(ScriptProblem("expect-saved-progress s1 finished\n", "t.script", steps).find("TYPE must be"),
              std::string::npos);
    // 4294967296 is 2 to the power 32, one more than 32 bits can hold. The others are a negative,
    // a fraction and a word.
    for (const char* bad : {"seed -1\n", "seed 4294967296\n", "seed 1.5\n", "seed x\n"})
        EXPECT_NE(ScriptProblem(bad, "t.script", steps).find("N must be a whole number"), std::string::npos) << bad;
}

}  // namespace
}  // namespace escape::testing
