#include "app/solver/solve_command.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <vector>

#include <cstdlib>

#include <unistd.h>

#include "app/boot/game_boot.h"
#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/solver/level_game.h"
#include "app/solver/level_probe.h"
#include "app/solver/solve_report.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"

namespace escape::solver {

namespace {

namespace fs = std::filesystem;

// The guide a fresh save opens on the first level played.
constexpr const char* kGuideClose = "RZUICanvas/GuidePanel/Box/CloseBtn";
constexpr const char* kFirstScene = "Opening";

struct SolveOptions {
    std::string level;
    fs::path assets;
    fs::path script;
    SearchLimits limits;
    int jobs = 4;
};

template <class T>
bool Number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

std::string Parse(std::span<const std::string> args, SolveOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--assets") {
            if (!value(v)) return "--assets needs a folder";
            o.assets = v;
        } else if (a == "--script") {
            if (!value(v)) return "--script needs a file";
            o.script = v;
        } else if (a == "--max-states") {
            if (!value(v) || !Number(v, o.limits.maxStates)) return "--max-states needs a positive whole number";
        } else if (a == "--max-depth") {
            if (!value(v) || !Number(v, o.limits.maxDepth)) return "--max-depth needs a positive whole number";
        } else if (a == "--jobs") {
            if (!value(v) || !Number(v, o.jobs)) return "--jobs needs a positive whole number";
        } else if (a == "--max-seconds") {
            if (!value(v) || !Number(v, o.limits.maxSeconds)) return "--max-seconds needs a positive number";
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option \"" + a + "\"";
        } else if (o.level.empty()) {
            o.level = a;
        } else {
            return "one level at a time (\"" + o.level + "\" and \"" + a + "\")";
        }
    }
    if (o.level.empty()) return "name the level to solve, e.g. s3";
    return "";
}

// Where the replays' throw-away saves go. Every replay boots the game from a
// fresh save, which the game writes and syncs to disk (twice: the first-run
// progress, then the guide seen on the first level): on a busy disk those
// syncs are most of a solve's time, in memory they cost nothing. TMPDIR, when
// set, is taken as asked; else /dev/shm where it can be written; else the
// system's temporary folder.
fs::path ScratchRoot() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return fs::temp_directory_path();
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK | X_OK) == 0) return shm;
    return fs::temp_directory_path();
}

// Runs `text` as a script on `run`, one plain frame per frame.
bool Play(const script::StepRegistry& steps, RunContext& run, const std::string& text, std::string& why) {
    script::ScriptHost host;
    host.frame = [&run] {
        run.Step();
        return !run.QuitRequested();
    };
    script::ScriptOutcome outcome = script::RunScript(script::SplitScript(text, "solver"), steps, run, host);
    if (!outcome.ok) why = outcome.message;
    return outcome.ok;
}

// Boots the game afresh for every replay: a new save folder's content, the
// director and the launch, the level opened as the level select does, the
// first-run guide closed. `opening` keeps the steps that took, for the script.
class FreshLevel {
public:
    FreshLevel(const script::StepRegistry& steps, const SolveOptions& o) : steps_(steps), options_(o) {
        data_ = ScratchRoot() / ("escape-solve-" + std::to_string(::getpid()) + "-" + o.level);
    }
    ~FreshLevel() {
        std::error_code ec;
        fs::remove_all(data_, ec);
    }

    std::unique_ptr<RunContext> operator()(std::string& why) {
        std::error_code ec;
        fs::remove_all(data_, ec);
        fs::create_directories(data_, ec);
        RunOptions run;
        run.assetsDir = options_.assets;
        run.dataDir = data_;
        run.language = "en";
        run.platform = RuntimePlatform::Headless;
        auto ctx = std::make_unique<RunContext>(run);
        // Seeded as the executable's headless runs are: every replay of a path meets
        // the same chances. The plug-in answers on the main thread, as the run is forked.
        app::BootGame(*ctx, {.effectsSeed = app::kHeadlessEffectsSeed, .pluginThread = false});
        if (!ctx->Start(kFirstScene)) {
            why = "the game did not start: " + ctx->Scenes().LastLoadError();
            return nullptr;
        }
        ctx->Step();  // the first scene loads, as it does before a script's first step
        opening_ = "level " + options_.level + "\n";
        if (!Play(steps_, *ctx, opening_, why)) return nullptr;
        SceneObject* guide = ctx->Objects().Find(kGuideClose);
        if (guide && guide->ActiveInHierarchy()) {
            std::string close = std::string("press ") + kGuideClose + "\nframes 2\n";
            if (!Play(steps_, *ctx, close, why)) return nullptr;
            opening_ += close;
        }
        return ctx;
    }

    const std::string& Opening() const { return opening_; }

private:
    const script::StepRegistry& steps_;
    const SolveOptions& options_;
    fs::path data_;
    std::string opening_;
};

// The win replayed once more, each action followed by the frames it took to
// settle, so the script meets every moment the search met.
bool WriteWinScript(LevelGame& game, const FreshLevel& fresh, const std::string& level,
                    const std::vector<std::string>& win, const fs::path& file, std::string& why) {
    if (!game.Reset(why)) return false;
    std::string text = "# The shortest win the solver found for " + level + ".\n" + fresh.Opening();
    if (game.LastFrames() > 0) text += "frames " + std::to_string(game.LastFrames()) + "\n";
    for (const std::string& action : win) {
        if (!game.Apply(action, why)) return false;
        text += action + "\n";
        if (game.LastFrames() > 0) text += "frames " + std::to_string(game.LastFrames()) + "\n";
    }
    text += "expect-event LevelWin\n";
    std::ofstream f(file, std::ios::binary);
    f << text;
    if (!f.flush()) {
        why = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

std::string SolveUsage() {
    return "escape-tool solve LEVEL [--assets DIR] [--script FILE] [--max-states N] [--max-seconds S] "
           "[--max-depth N] [--jobs N]\n";
}

int SolveCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const std::string& defaultAssets) {
    SolveOptions options;
    options.assets = defaultAssets;
    if (std::string problem = Parse(args, options); !problem.empty()) {
        err << "escape-tool solve: " << problem << "\nusage: " << SolveUsage();
        return 2;
    }
    script::StepRegistry steps;
    script::RegisterAllSteps(steps);
    FreshLevel fresh(steps, options);
    LevelGame game(steps, [&fresh](std::string& why) { return fresh(why); }, PlayerButtons(), {}, options.jobs);

    auto started = std::chrono::steady_clock::now();
    SolveSummary summary{options.level, Search(game, options.limits), game.AllStates(), game.RestlessActions()};
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << FormatReport(summary);
    out << "took " << static_cast<int>(seconds * 1000) << " ms\n";

    if (auto win = summary.result.ShortestWin(); win && !options.script.empty()) {
        std::string why;
        if (!WriteWinScript(game, fresh, options.level, *win, options.script, why)) {
            err << "escape-tool solve: the winning script was not written: " << why << "\n";
            return 1;
        }
        out << "wrote the shortest win to " << options.script.string() << "\n";
    }
    return Proven(summary) ? 0 : 1;
}

}  // namespace escape::solver
