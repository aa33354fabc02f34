/*
 * Runs the command-line tool inside the test process, with string streams in place of the standard
 * ones, and checks the exit code and both outputs. The encrypt and decrypt tests pass data through
 * the streams and compare it with what RZEncrypt gives directly. The save tests work on real files
 * in a temporary folder, made anew for each test. Across the cases, exit code 0 is success, 2 a
 * wrong command line and 1 input or a file that cannot be used.
 */
#include "tools/tool_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/base64.h"
#include "game/data/rz_encrypt.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using escape::RZEncrypt;

struct Result {
    int code;
    std::string out;
    std::string err;
};

// The arguments leave out the program name and start with the command. `input` stands for standard
// input and is empty unless a test gives it.
Result RunTool(std::vector<std::string> args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = escape::tool::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

class ToolFolder : public ::testing::Test {
protected:
    escape::testing::TempFolder folder{"escape-tool-test"};
    fs::path dir = folder.Path();
    // Opened in binary, since a save is enciphered bytes; a file that cannot be opened reads as
    // "".
    std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(EscapeTool, EncryptMatchesTheCipherAndDecryptReversesIt) {
    // The length 27 is given because the literal holds a zero byte: 9 characters, the zero and 17
    // more. Without it the string would stop after "progress ". The Chinese characters add bytes
    // above 127.
    const std::string text = std::string("progress \0 with a zero byte", 27) + " 中文";
    Result enc = RunTool({"encrypt", "--key", "com.rz.escape"}, text);
    ASSERT_EQ(enc.code, 0) << enc.err;
    EXPECT_EQ(escape::ToBytes(enc.out), RZEncrypt::Encrypt(text, "com.rz.escape"));
    // Uses the --key=VALUE form on purpose, where the call above uses two arguments; both must
    // name the same key.
    Result dec = RunTool({"decrypt", "--key=com.rz.escape"}, enc.out);
    ASSERT_EQ(dec.code, 0) << dec.err;
    EXPECT_EQ(dec.out, text);
}

// The newline is added by the tool and is not part of the Base64 text, so decrypt has to accept
// it. The option order differs between the two calls to show that it does not matter.
TEST(EscapeTool, Base64FormIsOneLineAndReadsBackWithItsNewline) {
    Result enc = RunTool({"encrypt", "--key", "k", "--base64"}, "hello");
    ASSERT_EQ(enc.code, 0);
    EXPECT_EQ(enc.out, RZEncrypt::EncryptToBase64String("hello", "k") + "\n");
    Result dec = RunTool({"decrypt", "--base64", "--key", "k"}, enc.out);
    ASSERT_EQ(dec.code, 0) << dec.err;
    EXPECT_EQ(dec.out, "hello");
}

// Empty input is not an error in either direction: decrypt must not report a failed length check
// for it.
TEST(EscapeTool, EmptyInputStaysEmpty) {
    EXPECT_EQ(RunTool({"encrypt", "--key", "k"}, "").out, "");
    Result dec = RunTool({"decrypt", "--key", "k"}, "");
    EXPECT_EQ(dec.code, 0);
    EXPECT_EQ(dec.out, "");
}

// `message` is only a part of the expected error text, so the rest of the wording may change.
struct BadRun {
    std::vector<std::string> args;
    std::string input;
    int code;
    const char* message;
};

TEST(EscapeTool, BadInputIsAClearErrorAndANonZeroExit) {
    // Shared by two rows below: one deciphers it with another key, the other uses the right key on
    // a text cut by four bytes. Both must be caught by the length check.
    const std::string cipher = escape::ToText(RZEncrypt::Encrypt("some progress text", "right"));
    const BadRun cases[] = {
        {{}, "", 2, "no command"},
        {{"frobnicate"}, "", 2, "unknown command frobnicate"},
        {{"encrypt"}, "x", 2, "needs --key"},
        {{"decrypt", "--key"}, "x", 2, "--key needs a value"},
        {{"encrypt", "--key", "k", "--verbose"}, "x", 2, "unknown option --verbose"},
        {{"encrypt", "--key", "k", "file.txt"}, "x", 2, "unexpected file.txt"},
        {{"save-dump"}, "", 2, "exactly one FILE"},
        {{"save-make", "a", "b"}, "", 2, "exactly one FILE"},
        {{"decrypt", "--key", "wrong"}, cipher, 1, "length check failed"},
        {{"decrypt", "--key", "right"}, cipher.substr(0, cipher.size() - 4), 1, "length check failed"},
        {{"decrypt", "--key", "k", "--base64"}, "@@not base64@@", 1, "not Base64"},
    };
    for (const auto& c : cases) {
        Result r = RunTool(c.args, c.input);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A failed command writes nothing to standard output, so a pipe never receives half a
        // result.
        EXPECT_TRUE(r.out.empty());
    }
}

// Help that was asked for is a success, so it goes to standard output, unlike the error messages
// above.
TEST(EscapeTool, HelpGoesToStandardOutput) {
    Result r = RunTool({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("save-dump FILE"), std::string::npos);
}

// The input has its fields out of order, spread over lines and partly left out. The written save
// has a fixed field order, no spaces and false for the flags that were not given, such as IsGuide
// and each level's IsTip.
TEST_F(ToolFolder, SaveMakeWritesTheGamesFormAndSaveDumpReadsIt) {
    const fs::path file = dir / "UserData.rezo";
    const std::string pretty = R"({
        "Achievements": [3],
        "Levels": {"s1": {"Type": 2, "ID": "s1"}, "s2": {"ID": "s2", "Type": 1}},
        "SoundVolume": 40,
        "IsFirst": true
    })";
    Result make = RunTool({"save-make", file.string()}, pretty);
    ASSERT_EQ(make.code, 0) << make.err;
    const std::string canonical =
        R"({"IsFirst":true,"IsGuide":false,"SoundVolume":40,"IsSound":false,"Levels":{)"
        R"("s1":{"ID":"s1","Type":2,"IsTip":false,"IsAnswer":false},"s2":{"ID":"s2","Type":1,"IsTip":false,"IsAnswer":false}},)"
        R"("Achievements":[3]})";
    // Enciphered under the application identifier, as the game writes it.
    EXPECT_EQ(escape::ToBytes(ReadFile(file)), RZEncrypt::Encrypt(canonical, "com.rz.escape"));
    // No key is given here or above, so both commands use their default. The newline in the output
    // comes from the dump and is not in the file, as the byte comparison above shows.
    Result dump = RunTool({"save-dump", file.string()});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.out, canonical + "\n");

    // A second make keeps the first file as the backup.
    ASSERT_EQ(RunTool({"save-make", file.string()}, R"({"IsFirst":false})").code, 0);
    // The backup is an ordinary save under the full file name plus ".bak", so the same command
    // reads it, and it must still hold the first content.
    EXPECT_EQ(RunTool({"save-dump", file.string() + ".bak"}).out, canonical + "\n");
}

TEST_F(ToolFolder, SaveCommandsTakeAnotherKey) {
    const fs::path file = dir / "Other.rezo";
    ASSERT_EQ(RunTool({"save-make", file.string(), "--key", "org.other"}, "{}").code, 0);
    // Without --key the default key is tried, which is not the one this file was made with.
    Result wrong = RunTool({"save-dump", file.string()});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("does not decipher"), std::string::npos);
    Result right = RunTool({"save-dump", file.string(), "--key", "org.other"});
    EXPECT_EQ(right.code, 0) << right.err;
    // An empty object is a valid save with every field at its default. The first 15 characters are
    // enough to see that IsFirst comes first and is false.
    EXPECT_EQ(right.out.substr(0, 15), "{\"IsFirst\":fals");
}

// Covers a missing file, input that cannot become a save, and a field that no save has.
TEST_F(ToolFolder, SaveFaultsAreErrors) {
    Result missing = RunTool({"save-dump", (dir / "none.rezo").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);

    const fs::path file = dir / "UserData.rezo";
    // Three stages of bad input: no JSON at all, JSON that is not an object, and a known field of
    // the wrong type. The error names standard input, as the text came from there.
    for (const char* bad : {"not json", "[1,2]", R"({"SoundVolume":"loud"})"}) {
        Result r = RunTool({"save-make", file.string()}, bad);
        EXPECT_EQ(r.code, 1) << bad;
        EXPECT_NE(r.err.find("standard input"), std::string::npos) << r.err;
        // The input has to be checked in full before the file is opened for writing, or a bad run
        // would leave a file behind.
        EXPECT_FALSE(fs::exists(file)) << "nothing is written for bad input";
    }
    // An unknown field is only a warning: the save is still made and the exit code stays 0.
    Result unknown = RunTool({"save-make", file.string()}, R"({"IsGuide":true,"Coins":5})");
    EXPECT_EQ(unknown.code, 0);
    EXPECT_NE(unknown.err.find("Coins is not part of a save"), std::string::npos);
}

// `make` is a plain function pointer, so the lambdas in the table can capture nothing and get the
// paths as arguments.
struct NotAFileCase {
    const char* what;
    void (*make)(const fs::path& at, const fs::path& goodSave);
    fs::file_type type;  // as seen without following a link
    const char* told;
};

// save-make must not turn whatever is at FILE into a regular file, and
// save-dump says what is there instead of "no such file".
TEST_F(ToolFolder, SaveCommandsRefuseWhatIsNotARegularFile) {
    const fs::path good = dir / "Good.rezo";
    ASSERT_EQ(RunTool({"save-make", good.string()}, R"({"IsGuide":true})").code, 0);
    // Kept for the comparison after the loop, which shows that writing to the link did not change
    // the save it points to.
    const std::string goodBytes = ReadFile(good);
    const NotAFileCase cases[] = {
        {"fifo", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         fs::file_type::fifo, "is a FIFO"},
        {"link to a save", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); },
         fs::file_type::symlink, "is a symbolic link"},
        {"dangling link", [](const fs::path& at, const fs::path&) { fs::create_symlink("nowhere.rezo", at); },
         fs::file_type::symlink, "is a symbolic link"},
        {"directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
         fs::file_type::directory, "is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = dir / (std::string(c.what) + ".rezo");
        c.make(at, good);

        // The kind of file has to be looked at before it is opened: opening a FIFO normally waits
        // for the other end, and this test has none, so it would hang.
        Result make = RunTool({"save-make", at.string()}, R"({"IsFirst":true})");
        EXPECT_EQ(make.code, 1);
        EXPECT_NE(make.err.find(c.told), std::string::npos) << make.err;
        // symlink_status() describes the link itself. The following form would report the good
        // save's type, or "not found" for the dangling link.
        EXPECT_EQ(fs::symlink_status(at).type(), c.type) << "left as it was";
        // No temporary file may stay beside the refused path either.
        EXPECT_FALSE(fs::exists(at.string() + ".tmp"));

        Result dump = RunTool({"save-dump", at.string()});
        EXPECT_EQ(dump.code, 1);
        EXPECT_NE(dump.err.find(c.told), std::string::npos) << dump.err;
        // Matters most for the dangling link, whose target is missing although the link itself is
        // there.
        EXPECT_EQ(dump.err.find("no such file"), std::string::npos) << dump.err;
        EXPECT_TRUE(dump.out.empty());
    }
    EXPECT_EQ(ReadFile(good), goodBytes) << "a link's target is not written through";
}

}  // namespace
