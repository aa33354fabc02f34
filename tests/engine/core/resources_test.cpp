// The resource store: refusals, caching, and configuration assets.
#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "tests/support/temp_folder.h"

namespace {

using escape::testing::TempAssets;

// Exercises a run's resource store on real files in a temporary folder: which paths it refuses,
// what it caches, and how JSON becomes a typed configuration object. A test writes its files,
// opens a run on the folder, loads by a path relative to Resources/ without the extension, and
// checks the result or the captured log. Cached entries belong to the run, so reading a changed
// file again takes a new run. The Settings class has to be registered before a test loads it.
struct BadPath {
    const char* name;
    const char* path;
};

class RefusedPaths : public ::testing::TestWithParam<BadPath> {};

TEST_P(RefusedPaths, AreRefusedAndLogged) {
    TempAssets assets;
    assets.Write("outside.txt", "secret");            // beside Resources/
    assets.Write("Resources/inside.txt", "fine");
    escape::RunContext run({.assetsDir = assets.Root()});
    escape::LogCapture log;
    const char* path = GetParam().path;
    // For "../outside" the file does exist one level up, so a null result cannot be put down to an
    // absent file.
    EXPECT_EQ(run.GetResources().LoadText(path), nullptr);
    EXPECT_FALSE(escape::Resources::IsSafePath(path));
    // A file that is not there gives null as well; the log line is what shows that the path itself
    // was turned down.
    EXPECT_TRUE(log.Contains("refused the path \"" + std::string(path) + "\"")) << path;
}

// The form of the path decides, not where it would lead: "a/../inside" would end at inside.txt,
// which is in the folder, and is still refused.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedPaths,
                         ::testing::Values(BadPath{"ParentOfTheFolder", "../outside"},
                                           BadPath{"Absolute", "/etc/passwd"},
                                           BadPath{"BackOutThroughASubfolder", "a/../../outside"},
                                           BadPath{"InAndOutAgain", "a/../inside"},
                                           BadPath{"Empty", ""},
                                           BadPath{"DotSegment", "./inside"},
                                           BadPath{"EmptySegment", "a//inside"},
                                           BadPath{"TrailingSlash", "inside/"},
                                           BadPath{"Backslash", "..\\outside"},
                                           BadPath{"DriveLetter", "C:/outside"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Data chooses a kind by the name its layer gave it; the named load shares the kind's cache.
TEST(Resources, NamedKindsLoadLikeTheirTypeAndUnknownNamesAreReported) {
    TempAssets assets;
    assets.Write("Resources/Texts/Hello.txt", "hello");
    escape::RunContext run({.assetsDir = assets.Root()});
    // Kind names are matched with their case, so "text" is known and "Text" is not.
    EXPECT_TRUE(escape::Resources::HasKind("text"));
    EXPECT_FALSE(escape::Resources::HasKind("Text"));
    auto named = run.GetResources().LoadNamed("text", "Texts/Hello");
    ASSERT_NE(named, nullptr);
    // Comparing the pointers, not the text, shows that both ways of loading end at one cache
    // entry.
    EXPECT_EQ(named, run.GetResources().LoadText("Texts/Hello"));
    escape::LogCapture log;
    EXPECT_EQ(run.GetResources().LoadNamed("picture", "Texts/Hello"), nullptr);
    EXPECT_TRUE(log.Contains("no kind named \"picture\""));
    // Loading by kind name goes through the same path check as LoadText.
    EXPECT_EQ(run.GetResources().LoadNamed("text", "../outside"), nullptr);
    EXPECT_TRUE(log.Contains("refused the path \"../outside\""));
}

TEST(Resources, TextIsCachedForTheRunAndMissingFilesAreNot) {
    TempAssets assets;
    assets.Write("Resources/Texts/Hello.txt", "hello");
    escape::RunContext run({.assetsDir = assets.Root()});
    auto first = run.GetResources().LoadText("Texts/Hello");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "hello");
    EXPECT_EQ(first->path, "Texts/Hello");
    assets.Write("Resources/Texts/Hello.txt", "changed");
    // The file now says "changed", but the same object comes back, so its text is still "hello".
    EXPECT_EQ(run.GetResources().LoadText("Texts/Hello"), first);  // cached
    EXPECT_EQ(run.GetResources().LoadText("Texts/Later"), nullptr);
    // Written only after the failed load. Were the miss kept in the cache, the next load would
    // still give null.
    assets.Write("Resources/Texts/Later.txt", "now");
    auto later = run.GetResources().LoadText("Texts/Later");  // a miss is not remembered
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->text, "now");
}

TEST(Resources, EachRunHasItsOwnCache) {
    TempAssets assets;
    assets.Write("Resources/T.txt", "one");
    {
        // This run must end before the second one is made; the block closes it, and its cached
        // "one" goes with it.
        escape::RunContext run({.assetsDir = assets.Root()});
        EXPECT_EQ(run.GetResources().LoadText("T")->text, "one");
    }
    assets.Write("Resources/T.txt", "two");
    escape::RunContext run({.assetsDir = assets.Root()});
    EXPECT_EQ(run.GetResources().LoadText("T")->text, "two");
}

// The initialisers are the defaults that a file keeps for every field it does not mention.
struct Settings : escape::ConfigAsset {
    int m_Lives = 3;
    float m_Speed = 1;
    std::string m_Title = "untitled";
    std::vector<int> m_Levels;
    escape::Vec2 m_Size;
};

// The registry is global and outlives each run, while several tests call this in no fixed order,
// or alone under a filter. The once flag makes the first call register the class and turns later
// ones into nothing.
void RegisterSettings() {
    static std::once_flag once;
    std::call_once(once, [] {
        escape::ClassRegistry::Global()
            .Register<Settings>("Settings")
            .Field("m_Lives", &Settings::m_Lives)
            .Field("m_Speed", &Settings::m_Speed)
            .Field("m_Title", &Settings::m_Title)
            .Field("m_Levels", &Settings::m_Levels)
            .Field("m_Size", &Settings::m_Size);
    });
}

TEST(Resources, ConfigurationAssetsReadTheirFieldsAndKeepDefaults) {
    RegisterSettings();
    TempAssets assets;
    // Two of the five fields are given, so m_Lives stays 3 and m_Title stays "untitled".
    assets.Write("Resources/Configs/Game.json", R"({"m_Speed": 2.5, "m_Levels": [1, 2, 3]})");
    escape::RunContext run({.assetsDir = assets.Root()});
    auto cfg = run.GetResources().Load<Settings>("Configs/Game");
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->m_Lives, 3);
    EXPECT_FLOAT_EQ(cfg->m_Speed, 2.5f);
    EXPECT_EQ(cfg->m_Title, "untitled");
    EXPECT_EQ(cfg->m_Levels, (std::vector<int>{1, 2, 3}));
}

struct BadConfig {
    const char* name;
    const char* text;
    const char* expected;
};

class BadConfigs : public ::testing::TestWithParam<BadConfig> {};

// A file with any fault gives no object at all, not one with the good fields filled in, and a
// single log line that names the file and the reason.
TEST_P(BadConfigs, FailWithTheFileAndPlace) {
    RegisterSettings();
    TempAssets assets;
    assets.Write("Resources/Configs/Bad.json", GetParam().text);
    escape::RunContext run({.assetsDir = assets.Root()});
    escape::LogCapture log;
    EXPECT_EQ(run.GetResources().Load<Settings>("Configs/Bad"), nullptr);
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("Bad.json"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(GetParam().expected), std::string::npos) << log.Lines()[0].text;
}

// The number cases fail at different stages. 1e400 does not fit a double, so reading the number
// already fails; 1e300 fits a double but not a float, whose limit is about 3.4e38, so the field
// refuses it. A vector's elements are held to the same range.
INSTANTIATE_TEST_SUITE_P(Cases, BadConfigs,
                         ::testing::Values(BadConfig{"NotJson", "{\"m_Lives\": }", "line 1, column"},
                                           BadConfig{"UnknownField", R"({"m_Lifes": 2})", "m_Lifes: unknown field"},
                                           BadConfig{"WrongKind", R"({"m_Title": 5})", "m_Title: expected a string"},
                                           BadConfig{"WrongElement", R"({"m_Levels": [1, "two"]})", "expected an integer"},
                                           BadConfig{"NotAnObject", "[1, 2]", "expected a JSON object"},
                                           BadConfig{"NumberOverflow", R"({"m_Speed": 1e400})", "number overflow"},
                                           BadConfig{"FloatOutOfRange", R"({"m_Speed": 1e300})", "out of range"},
                                           BadConfig{"VectorOutOfRange", R"({"m_Size": [1, 1e300]})", "out of range"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(Resources, OnlyFilesAreReadAsFiles) {
    // A folder opens as a stream and reads as nothing: it must not pass for an empty file.
    TempAssets assets;
    // Writing a file beneath it turns "Folder.txt" into a directory whose name looks like a text
    // file.
    assets.Write("Resources/Folder.txt/inside.txt", "x");
    assets.Write("Resources/Empty.txt", "");
    std::string text = "untouched";
    EXPECT_FALSE(escape::Resources::ReadFile(assets.Root() / "Resources/Folder.txt", text));
    // A failed read leaves the caller's string as it was. The successful read of the empty file
    // further down does replace it.
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(escape::Resources::ReadFile(assets.Root() / "Resources/Missing.txt", text));
    EXPECT_TRUE(escape::Resources::ReadFile(assets.Root() / "Resources/Empty.txt", text));
    EXPECT_EQ(text, "");
    escape::RunContext run({.assetsDir = assets.Root()});
    // LoadText adds the extension and so arrives at the directory; the result is null, not an
    // empty text.
    EXPECT_EQ(run.GetResources().LoadText("Folder"), nullptr);
}

}  // namespace
