// The escape command line.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using escape::app::ParseOptions;

TEST(Options, EveryOptionIsReadAndListedInTheHelp) {
    // Mixes both spellings, "--frames=120" with an equals sign and "--fps 30" as two arguments.
    // The list starts at the first option, without a program name. Most values differ from the
    // defaults checked in the next test, so an option that is read but not stored shows up.
    auto parsed = ParseOptions({"--headless", "--scene", "Level1", "--frames=120", "--fps", "30", "--screen",
                                "720x1280", "--data-dir", "saves", "--lang", "ja", "--script", "s.txt", "--channel",
                                "store", "--shots", "out", "--shot-every", "10", "--fullscreen", "--launch-key", "k2",
                                "--seed", "4294967295"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const auto& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.scene, "Level1");
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.fps, 30);
    EXPECT_EQ(o.screen, (std::pair<int, int>{720, 1280}));
    EXPECT_EQ(o.dataDir, "saves");
    EXPECT_EQ(o.lang, "ja");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.channel, "store");
    EXPECT_EQ(o.shotsDir, "out");
    EXPECT_EQ(o.shotEvery, 10);
    EXPECT_EQ(o.launchKey, "k2");
    // The largest 32-bit value. A signed int on the way would not hold it.
    EXPECT_EQ(o.seed, 4294967295u);

    std::string help = escape::app::HelpText();
    // Each name is searched together with its value's placeholder, so the help must say what an
    // option takes and not just that it exists. An option added to the parser needs a line here as
    // well, as nothing else ties the two together.
    for (const char* name : {"--help", "--headless", "--scene NAME", "--frames N", "--fps N", "--screen WxH",
                             "--data-dir DIR", "--lang CODE", "--script FILE", "--channel NAME", "--shots DIR",
                             "--shot-every N", "--fullscreen", "--launch-key KEY", "--seed N"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

TEST(Options, DefaultsWithoutArguments) {
    auto parsed = ParseOptions({});
    ASSERT_TRUE(parsed.ok);
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_EQ(parsed.options.scene, "");
    // Not given is kept apart from any number: frames, launchKey and seed stay without a value,
    // while fps falls back to 60.
    EXPECT_FALSE(parsed.options.frames.has_value());
    EXPECT_DOUBLE_EQ(parsed.options.fps, 60);
    EXPECT_FALSE(parsed.options.launchKey.has_value());
    EXPECT_FALSE(parsed.options.seed.has_value());
}

// One refused command line. The error is a fragment to be found in the message, so a row may give
// a whole phrase or just the option's name.
struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* error;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

// Checks the reason as well as the refusal, so a line turned down for some other fault does not
// pass unnoticed where the fragment is specific.
TEST_P(BadCommandLines, AreRefusedWithAReason) {
    auto parsed = ParseOptions(GetParam().args);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
}

// Several rows sit one step past a limit that is accepted further down, such as 8193 against 8192,
// 1001 against 1000 and 4294967296 against 4294967295. "0x10", "inf" and "nan" are spellings the C
// library's strtod would take as numbers. At 1e-39 frames a second one frame would last 1e39
// seconds, more than a float can hold. "0x960" for the screen is a width of zero, not hexadecimal.
// The bad --shot-every rows also pass --shots, so that its absence cannot be the cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLines,
    ::testing::Values(BadLine{"UnknownOption", {"--turbo"}, "unknown option \"--turbo\""},
                      BadLine{"ShortUnknownOption", {"-x"}, "unknown option \"-x\""},
                      BadLine{"StrayArgument", {"Level1"}, "unexpected argument \"Level1\""},
                      BadLine{"MissingValue", {"--scene"}, "--scene needs a value"},
                      BadLine{"EmptyLaunchKey", {"--launch-key="}, "--launch-key"},
                      BadLine{"FramesZero", {"--frames", "0"}, "bad value \"0\" for --frames"},
                      BadLine{"FramesNotANumber", {"--frames", "ten"}, "bad value \"ten\""},
                      BadLine{"FpsZero", {"--fps", "0"}, "--fps"},
                      BadLine{"ScreenWithoutHeight", {"--screen", "1080"}, "--screen"},
                      BadLine{"ScreenNegative", {"--screen", "-5x10"}, "--screen"},
                      BadLine{"FlagWithAValue", {"--headless=yes"}, "--headless takes no value"},
                      BadLine{"ShotEveryWithoutShots", {"--shot-every", "5"}, "needs --shots"},
                      BadLine{"FramesNegative", {"--frames", "-3"}, "--frames"},
                      BadLine{"FramesAbsurd", {"--frames", "9999999999"}, "--frames"},
                      BadLine{"FpsNegative", {"--fps", "-30"}, "--fps"},
                      BadLine{"FpsAboveAThousand", {"--fps", "1001"}, "--fps"},
                      BadLine{"FpsTooSmallForAStep", {"--fps", "1e-39"}, "--fps"},
                      BadLine{"FpsInHexadecimal", {"--fps", "0x10"}, "--fps"},
                      BadLine{"FpsInfinite", {"--fps", "inf"}, "--fps"},
                      BadLine{"FpsNotANumber", {"--fps", "nan"}, "--fps"},
                      BadLine{"ScreenZero", {"--screen", "0x960"}, "--screen"},
                      BadLine{"ScreenWiderThan8192", {"--screen", "8193x1080"}, "--screen"},
                      BadLine{"ScreenTallerThan8192", {"--screen", "1080x9000"}, "--screen"},
                      BadLine{"ShotEveryZero", {"--shots", "out", "--shot-every", "0"}, "--shot-every"},
                      BadLine{"ShotEveryNegative", {"--shots", "out", "--shot-every", "-1"}, "--shot-every"},
                      BadLine{"SeedNegative", {"--seed", "-1"}, "bad value \"-1\" for --seed"},
                      BadLine{"SeedBeyond32Bits", {"--seed", "4294967296"}, "--seed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The counterpart of the refused lines: together they fix each limit from both sides, so moving
// one means changing both tests.
TEST(Options, TheLimitsThemselvesAreAccepted) {
    // Only the first entry names its type, which lets the list's type be deduced for the rest.
    // "2.5e1" is 25 in exponent form, which is allowed although hexadecimal is not.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--screen", "8192x8192"}, {"--screen", "1x1"}, {"--fps", "1"}, {"--fps", "1000"},
          {"--fps", "2.5e1"}, {"--frames", "100000000"}}) {
        auto parsed = escape::app::ParseOptions(args);
        // Each entry must hold an option and its value, as the message reads both args[0] and
        // args[1].
        EXPECT_TRUE(parsed.ok) << args[0] << " " << args[1] << ": " << parsed.error;
    }
}

}  // namespace
