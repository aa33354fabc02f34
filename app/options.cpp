/*
 * Turns the command line into AppOptions and builds the help text from the same table.
 * ParseOptions looks each name up in kOptions, which decides whether a value is expected, then a
 * chain of name comparisons checks the value and stores it. The first problem ends parsing with a
 * message, and ok is set only once every argument and the check across options have passed. A new
 * option therefore needs both a row in the table and a branch in the chain.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/script/numbers.h"

namespace escape::app {

namespace {

// A row serves two readers: value is the placeholder shown in the help, and its being null or not
// tells ParseOptions whether the option takes a value.
struct OptionInfo {
    const char* name;
    const char* value;  // nullptr for flags
    const char* help;
};

// Rows appear in the help in this order. A row with no branch in ParseOptions would be accepted
// and then do nothing.
constexpr OptionInfo kOptions[] = {
    {"--help", nullptr, "print this text and exit"},
    {"--headless", nullptr, "run without a display, in fixed steps; it ends with --frames, the script, or the game"},
    {"--scene", "NAME", "start from the scene NAME (after the game's launch) instead of the opening"},
    {"--frames", "N", "end the run after N frames, windowed or headless"},
    {"--fps", "N", "frames per second: the window's pace and the headless fixed step (default 60)"},
    {"--screen", "WxH", "screen size in pixels, e.g. 1080x1920"},
    {"--data-dir", "DIR", "keep saves and preferences in DIR instead of the user's folders"},
    {"--lang", "CODE", "system language tag, e.g. en, zh-CN, ja (default: from the environment)"},
    {"--script", "FILE", "play the steps of FILE; the run ends with the script, exit 1 if a step fails"},
    {"--channel", "NAME", "the sales channel this build is started for"},
    {"--launch-key", "KEY", "the key of the encrypted plug-in configurations (else ESCAPE_LAUNCH_KEY, else the built-in one)"},
    {"--shots", "DIR", "write PNG frames into DIR: the last one as final.png, a script's shot NAME as NAME.png"},
    {"--shot-every", "N", "with --shots: write every Nth frame as DIR/frame-NNNNNN.png"},
    {"--fullscreen", nullptr, "open the window full screen"},
    {"--seed", "N", "seed the random source of the game's effects (default: 1 headless, so runs repeat; a fresh one in a window)"},
};

// Matches the exact, case-sensitive name. The pointer leads into the constant table, so it stays
// valid.
const OptionInfo* FindOption(const std::string& name) {
    for (const auto& o : kOptions) {
        if (name == o.name) return &o;
    }
    return nullptr;
}

// Beyond these a value is a typing error, not a wish: a frame larger than 8192
// pixels a side, more than 1000 frames a second, fewer than one (a step the
// engine's times cannot hold), or a run of more than a hundred million frames.
constexpr int kMaxScreenSide = 8192;
constexpr double kMinFps = 1, kMaxFps = 1000;
// Also bounds --shot-every, whose int can hold it.
constexpr long long kMaxFrames = 100'000'000;

// The end check refuses trailing text: "12x" stops at the x and fails. Empty text, a leading space
// or plus sign, and numbers too big for T fail in from_chars itself.
template <class T>
bool ParseWhole(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "1080x1920" is cut at index 4 into 1080 and 1920. A second x stays in the height part and makes
// it fail. The output is written only when both sides pass.
bool ParseScreen(const std::string& s, std::pair<int, int>& out) {
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseWhole(s.substr(0, x), w) || !ParseWhole(s.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
    out = {w, h};
    return true;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    AppOptions& o = result.options;
    // Returns a copy of the result, in which the options read before the error are still set.
    auto fail = [&](std::string why) {
        result.ok = false;
        result.error = std::move(why);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // The first '=' splits, so "--scene=a=b" gives the value "a=b". The value is taken before
        // the name is shortened, since both come from the same string.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const OptionInfo* info = FindOption(name);
        if (!info) {
            if (name.rfind("-", 0) == 0) return fail("unknown option \"" + name + "\"");
            return fail("unexpected argument \"" + name + "\"");
        }
        if (!info->value) {
            if (value) return fail(name + " takes no value");
        } else if (!value) {
            if (i + 1 >= args.size()) return fail(name + " needs a value: " + name + " " + info->value);
            // The next argument is taken whatever it looks like, even with leading dashes, and the
            // increment keeps it from being read as an option.
            value = args[++i];
        }
        const std::string v = value.value_or("");
        const std::string bad = "bad value \"" + v + "\" for " + name + " " + (info->value ? info->value : "");
        if (name == "--help") {
            o.help = true;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--seed") {
            uint32_t n = 0;
            if (!ParseWhole(v, n)) return fail(bad);
            // Zero is a seed like any other, because the optional tells it apart from no seed.
            o.seed = n;
        } else if (name == "--fullscreen") {
            o.fullscreen = true;
        } else if (name == "--scene") {
            if (v.empty()) return fail(bad);
            o.scene = v;
        } else if (name == "--frames") {
            long long n = 0;
            if (!ParseWhole(v, n) || n < 1 || n > kMaxFrames)
                return fail(bad + " (a whole number from 1 to " + std::to_string(kMaxFrames) + ")");
            o.frames = n;
        } else if (name == "--fps") {
            double fps = 0;
            if (!script::ParseDecimal(v, fps) || fps < kMinFps || fps > kMaxFps)
                return fail(bad + " (a number from 1 to 1000)");
            o.fps = fps;
        } else if (name == "--screen") {
            std::pair<int, int> size;
            if (!ParseScreen(v, size))
                return fail(bad + " (width x height, each from 1 to " + std::to_string(kMaxScreenSide) +
                            ", e.g. 1080x1920)");
            o.screen = size;
        } else if (name == "--data-dir") {
            if (v.empty()) return fail(bad);
            o.dataDir = v;
        } else if (name == "--lang") {
            if (v.empty()) return fail(bad);
            o.lang = v;
        } else if (name == "--script") {
            if (v.empty()) return fail(bad);
            o.script = v;
        } else if (name == "--channel") {
            o.channel = v;
        } else if (name == "--launch-key") {
            // The message repeats the value, but here it is used only when the key is empty, so no
            // key is printed.
            if (v.empty()) return fail(bad);
            o.launchKey = v;
        } else if (name == "--shots") {
            if (v.empty()) return fail(bad);
            o.shotsDir = v;
        } else if (name == "--shot-every") {
            int n = 0;
            if (!ParseWhole(v, n) || n < 1 || n > kMaxFrames)
                return fail(bad + " (a whole number from 1 to " + std::to_string(kMaxFrames) + ")");
            o.shotEvery = n;
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (o.shotEvery > 0 && o.shotsDir.empty()) return fail("--shot-every needs --shots DIR");
    result.ok = true;
    return result;
}

std::string HelpText() {
    std::string text = "usage: escape [options]\n\noptions:\n";
    for (const auto& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        // Pads the left column to 22 characters so the help texts line up. The size test matters
        // because resize would cut a longer entry.
        if (left.size() < 22) left.resize(22, ' ');
        text += left + " " + o.help + "\n";
    }
    // These codes must agree with kExitFailed and kExitUsage in app_main.cpp.
    text +=
        "\nexit codes: 0 done, 1 the run failed (a missing or bad scene, a failed script step),\n"
        "2 a bad command line or script (an unknown option or step).\n";
    return text;
}

}  // namespace escape::app
