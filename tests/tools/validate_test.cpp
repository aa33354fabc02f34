/*
 * Runs the tool's validate command on a folder of deliberately broken assets and compares its
 * output line by line with a fixed list. Further tests narrow the checks with options, repair a
 * copy of the folder until nothing is reported, and try wrong command lines. Validate() is the
 * common way in: it runs the command in this process and returns the exit code, the output lines
 * and the error text. The last test does not run the tool but compares its role tables with the
 * registered classes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/types/all_types.h"
#include "engine/core/class_registry.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"
#include "tools/asset_validator.h"
#include "tools/field_roles.h"
#include "tools/tool_commands.h"

namespace {

namespace fs = std::filesystem;

// Built from the source folder given at compile time, so the tests do not depend on the working
// directory.
const fs::path kBroken = fs::path(ESCAPE_SOURCE_DIR) / "tests/tools/broken_assets";

struct Result {
    int code;
    std::vector<std::string> lines;
    std::string err;
};

// The measured size of a text depends on the machine's fonts; the box does not.
std::string WithoutMeasure(const std::string& line) {
    // Only the numbers after "needs" are replaced: "needs 412 x 96 but the box is 300 x 40"
    // becomes "needs W x H but the box is 300 x 40", so a changed box still fails. Static, so the
    // expression is compiled once and not for each line.
    static const std::regex measured("needs [0-9]+ x [0-9]+");
    return std::regex_replace(line, measured, "needs W x H");
}

// Callers pass only what follows the command's name. Standard input is empty, as the command works
// on a folder.
Result Validate(std::vector<std::string> args) {
    args.insert(args.begin(), "validate");
    std::istringstream in;
    std::ostringstream out, err;
    const int code = escape::tool::Run(args, in, out, err);
    Result r{code, {}, err.str()};
    std::istringstream lines(out.str());
    // Each line is kept in printed order without its newline; an empty line would be kept too and
    // counted as output.
    for (std::string line; std::getline(lines, line);) r.lines.push_back(WithoutMeasure(line));
    return r;
}

// One fault of each kind in tests/tools/broken_assets, and the line each gives.
const char* const kExpected[] = {
    // the UI table's templates
    "Resources/GuidePanel.json: (file): the object template of UI id 9 is missing",
    // files that do not load: their first fault, as the loader names it
    "Scenes/NotJson.json: not valid JSON: line 2, column 1: syntax error while parsing object key - "
    "unexpected end of "
    "input; expected string literal",
    "Scenes/BadClass.json: objects[0].components[0]: the class \"NoSuchClass\" is not registered",
    "Scenes/BadField.json: objects[0].components[0].zoom: \"Camera\" has no field \"zoom\"",
    "Scenes/BadObjectPath.json: objects[0].components[0].states[0].actions[0].gameObject: no object at path "
    "\"A/Nope\"",
    "Scenes/BadSprite.json: objects[0].components[0].sprite: the resource \"Sprites/Nope\" could not be "
    "loaded: there "
    "is no such resource",
    "Scenes/BadAtlasSprite.json: objects[0].components[0].sprite: the resource "
    "\"SpriteAtlas/ItemAtlas#item_nope\" "
    "could not be loaded: there is no such resource",
    "Scenes/BadAudio.json: objects[0].components[0].states[0].actions[0].audioClip: the resource "
    "\"Sound/Nope\" could "
    "not be loaded: there is no such resource",
    "Scenes/BadText.json: objects[0].components[0].variables[0].value: the text \"Texts/Nope\" could not be "
    "loaded: "
    "there is no such resource",
    "Scenes/BadTemplate.json: objects[0]: the template \"NoSuchTemplate\" could not be loaded: there is no "
    "such "
    "template",
    "Scenes/BadMethod.json: objects[0].components[1].states[0].actions[0]: object \"A\", state \"S\", action "
    "0 "
    "(CallMethod): the class \"VTAudioCtrl\" has no method \"NoSuchMethod\" that data may call",
    "Resources/Lamp.json: objects[0].components[0].sprite: the resource \"Sprites/Missing\" could not be "
    "loaded: "
    "there is no such resource",
    // what every scene, and a level's, stands on
    "Scenes/NoCamera.json: (file): no object tagged \"MainCamera\" with a Camera",
    "Scenes/Level3.json: (file): no root object carries LevelScene",
    "Scenes/Level1.json: Level > LevelScene.m_CurStage: stage 3 is not among the level's 1..2",
    // a scene that loads, and what its fields name
    "Scenes/Level1.json: Level > RZUILink.UIID: no UI id 42",
    "Scenes/Level1.json: Level > Main > Idle > VTFsmChangeState[0].StateName: the machine Level : Main has "
    "no state "
    "\"Opn\"",
    "Scenes/Level1.json: Level > Main > Idle > IntAdd[1].intVariable: no int variable \"cnt\" in Level : "
    "Main or the "
    "globals",
    "Scenes/Level1.json: Level > Main > Idle > SendEvent[3].sendEvent: no state of Level : Main takes the "
    "event "
    "\"NOBODY\"",
    "Scenes/Level1.json: Level > Main > Idle > VTDestroySelf[5].gameObject: no object at path \"Level/Gone\"",
    "Scenes/Level1.json: Level > Main > Idle > SetComponentEnabled[6].component: no component class "
    "\"NoSuchComponent\"",
    "Scenes/Level1.json: Level > Main > Idle > VTPickUpItem[7].ItemID: no bag item 9999 in "
    "Configs/BagItemCfg",
    "Scenes/Level1.json: Level > Main > Idle > VTAchievement[9].AchievementID: no achievement 77 in "
    "Configs/AchievementCfg",
    "Scenes/Level1.json: Level > Main > Idle > VTAnimatorPlay[10].stateName: the Animator of Level/Door has "
    "no state "
    "\"Opn\"",
    "Scenes/Level1.json: Level/Door > Animator > Base > Open: no component of Level/Door has the method "
    "\"NoSuchMethod\" the clip's event calls",
    "Scenes/Level1.json: Level > Main > Idle > VTItemDrop[14].variableName: the object Level/Door has no "
    "machine named "
    "\"Lock\"",
    // what the text arguments of method calls name
    "Scenes/Level1.json: Level > Main > Idle > CallMethod[12]: the Animator of Level/Door has no state "
    "\"Shut\"",
    "Scenes/Level1.json: Level/Button > Button.onClick[0]: no state of a machine of Level takes the event "
    "\"NOBODY_CLICKS\"",
    "Scenes/Level1.json: Level/Button > Button.onClick[2]: no machine of Level has the state \"Opn\"",
    "Scenes/Level1.json: Level/Button > Button.onClick[3]: no audio clip \"Sound/NoClick\"",
    // the tables' records
    "Resources/Configs/LevelCfg.json: [1].Path: no scene \"Level2\"",
    "Resources/Configs/LevelCfg.json: [1].AnswerID: no tip with LevelID 5 in Configs/TipCfg",
    "Resources/Configs/LevelCfg.json: [1].AnswerID: no answer with LevelID 5 in Configs/AnswerCfg",
    "Resources/Configs/LevelCfg.json: [1].NextID: no level \"s9\"",
    "Resources/Configs/LevelCfg.json: [1].Img: no sprite \"Levels/Nope\"",
    "Resources/Configs/AnswerCfg.json: [1].TipImg: no sprite \"Answers/Missing\"",
    "Resources/Configs/AchievementCfg.json: [1].Path: no sprite \"Achievements/Missing\"",
    "Resources/Configs/BagItemCfg.json: [1].IconUrl: the atlas \"SpriteAtlas/ItemAtlas\" has no sprite "
    "\"item_nope\"",
    "Resources/Configs/BagItemCfg.json: [2].Sound: no audio clip \"Sound/Nope\"",
    "Resources/Configs/BagItemCfg.json: [2].CustomPrefab: no object template \"NoPrefab\"",
    "Resources/Configs/BagItemCfg.json: [2].CombineItemID: no combination 7 in Configs/BagItemCombineCfg",
    "Resources/Configs/BagItemCombineCfg.json: [0].Items[1]: no bag item 4040",
    "Resources/Configs/BagItemCfg.json: [1].UseTarget[0]: no object of a scene or template takes dropped "
    "items under "
    "the name \"Drawr\"",
    "Resources/Configs/ChannelDefualtCfg.json: [0].Info: no object template \"NoChannelPrefab\"",
    "Resources/Configs/ChannelDefualtCfg.json: [1].Info: no component class \"NoChannelClass\"",
    // texts
    "Resources/Configs/TipCfg.json: [1].LangTxt: no \"ko\" text",
    "Resources/Configs/NameCfg.json: [1].jp: no text",
    "Resources/Configs/TipCfg.json: [1].LangTxt.en: the text needs W x H but the box TipPanel/Body of "
    "TipPanel is 300 "
    "x 40",
    "Resources/Configs/NameCfg.json: [0].en: the title needs W x H but the box GameUI/Title of GameUI is 100 x 40",
    "Resources/Configs/NameCfg.json: [1].en: the title needs W x H but the box GameUI/Title of GameUI is 100 x 40",
};

// Takes a copy, so the caller's list keeps its order.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The order in which faults are printed is left open: both lists are sorted before they are
// compared. To add a fault to the broken folder, add its line to kExpected as well.
TEST(Validate, EveryFaultOfTheBrokenFolderIsOneLineAndNothingElseIs) {
    Result r = Validate({kBroken.string()});
    EXPECT_EQ(r.code, escape::tool::kBadInput);
    // set_difference() below needs both ranges sorted the same way.
    const std::vector<std::string> got = Sorted(r.lines);
    const std::vector<std::string> expected = Sorted({std::begin(kExpected), std::end(kExpected)});
    std::vector<std::string> missing, unexpected;
    // Two differences instead of one comparison, so a failure shows only the lines that are
    // missing or extra and not both long lists.
    std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                        std::back_inserter(missing));
    // Repeats are counted: a line printed twice but expected once is left over once here.
    std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(),
                        std::back_inserter(unexpected));
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_TRUE(unexpected.empty()) << ::testing::PrintToString(unexpected);
    EXPECT_EQ(got.size(), expected.size()) << "a line printed twice";
}

// Both fragments are needed. The first shows that the option took effect, the second that it did
// not silence a neighbouring check or the whole output.
struct Narrowed {
    std::vector<std::string> options;
    const char* goneFragment;  // no line contains it any more
    const char* keptFragment;  // and this one still shows
};

TEST(Validate, SkippedChecksAndExcludedFoldersGiveNoLines) {
    // The kept fragments are chosen close to the gone ones. Skipping "ui" drops the missing
    // template of UI id 9 but keeps the scene field that names UI id 42. Skipping "tables" drops
    // the level "s9" but keeps the scene "Level2", which belongs to "level-scenes". "languages"
    // and "text-fit" are each other's counterpart.
    const Narrowed cases[] = {
        {{"--skip", "scenes"}, "Scenes/", "Resources/Lamp.json"},
        {{"--skip", "templates"}, "Resources/Lamp.json", "Scenes/Level1.json"},
        {{"--exclude", "Scenes"}, "Scenes/", "Resources/Lamp.json"},
        {{"--skip", "ui"}, "UI id 9", "no UI id 42"},
        {{"--skip", "level-scenes"}, "no scene \"Level2\"", "no level \"s9\""},
        {{"--skip", "pictures"}, "no sprite \"Levels/Nope\"", "no level \"s9\""},
        {{"--skip", "item-sounds"}, "[2].Sound: no audio clip", "NoPrefab"},
        {{"--skip", "tables"}, "no level \"s9\"", "no scene \"Level2\""},
        {{"--skip", "drop-targets"}, "\"Drawr\"", "item_nope"},
        {{"--skip", "languages"}, "no \"ko\" text", "the text needs"},
        {{"--skip", "text-fit"}, "the text needs", "no \"ko\" text"},
    };
    for (const Narrowed& c : cases) {
        std::vector<std::string> args = {kBroken.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Result r = Validate(args);
        // Reads two options, so each row must have at least two.
        SCOPED_TRACE(c.options[0] + " " + c.options[1]);
        // Other faults remain in every row, so the exit code does not change.
        EXPECT_EQ(r.code, escape::tool::kBadInput);
        // A plain substring search over the lines, in which measured sizes have already been
        // replaced by W x H.
        auto has = [&](const char* fragment) {
            return std::any_of(r.lines.begin(), r.lines.end(),
                               [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
        };
        EXPECT_FALSE(has(c.goneFragment));
        EXPECT_TRUE(has(c.keptFragment));
    }
}

TEST(Validate, AFolderWithNothingMissingPrintsNothingAndExitsZero) {
    // The broken folder with every check that finds something there skipped
    // and the files that do not load left out.
    escape::testing::TempFolder folder("escape-validate");
    // The changes below are made to this copy, since the other tests read the original folder.
    fs::copy(kBroken, folder.Path(), fs::copy_options::recursive);
    // This also removes scenes that load but lack something required, such as NoCamera and Level3.
    for (const auto& entry : fs::directory_iterator(folder.Path() / "Scenes")) {
        if (entry.path().stem() != "Level1") fs::remove(entry.path());
    }
    // Names a missing sprite, and the template check is not skipped in this test.
    fs::remove(folder.Path() / "Resources/Lamp.json");
    // The UI table refers to this template under id 9, and the "ui" check stays on, so the file
    // has to exist. The stream is a temporary, closed at the end of the statement, so the text is
    // on disk before the validator runs.
    std::ofstream(folder.Path() / "Resources/GuidePanel.json") << R"({"root": {"name": "GuidePanel"}})";
    // Overwrites the faulty scene with the least that a level needs: an object tagged MainCamera
    // with a Camera, and a root object with LevelScene.
    std::ofstream(folder.Path() / "Scenes/Level1.json")
        << R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]},
                           {"name": "Level", "components": [{"class": "LevelScene"}]}]})";
    // "scenes", "templates" and "ui" are not skipped, so an empty result still means that the
    // files written above passed them.
    Result r = Validate({folder.Path().string(), "--skip", "tables", "--skip", "level-scenes", "--skip",
                         "pictures", "--skip", "item-sounds", "--skip", "drop-targets", "--skip", "languages",
                         "--skip", "text-fit"});
    EXPECT_EQ(r.code, escape::tool::kOk) << ::testing::PrintToString(r.lines);
    EXPECT_TRUE(r.lines.empty());
}

// These must be told apart from faults in the assets: the exit code is kUsage and not kBadInput,
// and the error text shows how the command is called.
TEST(Validate, BadCommandLinesAreUsageErrors) {
    // In order: an unknown check, two options without their value, an unknown option, two folders,
    // and a folder that does not exist, which counts as a wrong command line too.
    const std::vector<std::string> cases[] = {
        {"--skip", "nothing-of-that-name"},
        {"--skip"},
        {"--exclude"},
        {"--fast"},
        {kBroken.string(), kBroken.string()},
        {(kBroken / "no-such-folder").string()},
    };
    for (const auto& args : cases) {
        Result r = Validate(args);
        EXPECT_EQ(r.code, escape::tool::kUsage) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("escape-tool validate"), std::string::npos);
    }
}

// Compares the help text with the validator's own list, so a check added there without a word in
// the help fails here.
TEST(Validate, HelpListsEveryCheck) {
    Result r = Validate({"--help"});
    EXPECT_EQ(r.code, escape::tool::kOk);
    std::string text;
    // Joined again, because the list of checks may run over several lines.
    for (const std::string& line : r.lines) text += line + "\n";
    for (std::string_view check : escape::tool::ValidatorChecks()) {
        // The space before and the comma or semicolon after make it a whole-name match: "scenes"
        // is not found inside "level-scenes,", where a hyphen comes before it.
        const std::string listed = " " + std::string(check);
        EXPECT_TRUE(text.find(listed + ",") != std::string::npos ||
                    text.find(listed + ";") != std::string::npos)
            << check;
    }
}

// The role tables name classes, fields and methods as plain text, which the compiler cannot check.
// A renamed field would otherwise go unnoticed until the validator looked it up.
TEST(Validate, EveryRoleNamesARegisteredFieldOrMethod) {
    // Fills the global registry that the lookups below read, so it must come first.
    escape::RegisterAllTypes();
    const auto& registry = escape::ClassRegistry::Global();
    for (const auto& role : escape::tool::FieldRoles()) {
        const escape::ClassInfo* cls = registry.Find(role.className);
        // Fatal, because the next line uses the pointer; a missing field is only recorded, so the
        // remaining roles are still checked.
        ASSERT_NE(cls, nullptr) << role.className;
        EXPECT_NE(cls->FindField(role.field), nullptr) << role.className << "." << role.field;
        // A companion is optional; where there is one, it has to be a field of the same class.
        if (role.companion) {
            EXPECT_NE(cls->FindField(role.companion), nullptr) << role.className << "." << role.companion;
        }
    }
    for (const auto& role : escape::tool::ArgumentRoles()) {
        const escape::ClassInfo* cls = registry.Find(role.className);
        ASSERT_NE(cls, nullptr) << role.className;
        const escape::MethodInfo* method = cls->FindMethod(role.method);
        ASSERT_NE(method, nullptr) << role.className << "." << role.method;
        // The validator reads these arguments as names, so a method that takes another kind of
        // value cannot have a role here.
        EXPECT_EQ(method->argument, escape::ValueKind::String) << role.className << "." << role.method;
    }
}

}  // namespace
