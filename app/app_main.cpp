#include "app/app_main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/asset_folder.h"
#include "app/boot/game_boot.h"
#include "app/first_scene.h"
#include "app/options.h"
#include "app/script/script_runner.h"
#include "game/core/rz_director.h"
#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/run.h"

#ifndef ESCAPE_DEFAULT_ASSETS_DIR
#define ESCAPE_DEFAULT_ASSETS_DIR "assets"
#endif

namespace escape::app {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Overrides the built-in launch key (the --launch-key option wins).
constexpr const char* kLaunchKeyVariable = "ESCAPE_LAUNCH_KEY";

void Say(const std::string& text) { std::fprintf(stderr, "escape: %s\n", text.c_str()); }

// " (it is a directory)" and the like, for a path that is there but is no file.
std::string WhatIsThere(const std::filesystem::path& path) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return " (no such file)";
    if (std::filesystem::is_directory(status)) return " (it is a directory)";
    if (!std::filesystem::is_regular_file(status)) return " (it is not a regular file)";
    return "";
}

// Makes the folder if need be; what is wrong with it, or empty when files can be written in it.
std::string UsableFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        return std::filesystem::exists(dir) ? "it is not a folder" : "it cannot be made (" + ec.message() + ")";
    }
    // Trying is the only sure test (permissions, a read-only disk, a full one).
    std::filesystem::path probe = dir / (".escape-write-test-" + std::to_string(::getpid()));
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return "it is not writable";
    std::fclose(f);
    std::filesystem::remove(probe, ec);
    return "";
}

// Runs frames for the whole program, counting them against --frames and
// writing PNG frames when asked.
class FrameLoop {
public:
    FrameLoop(RunContext& run, Backend& backend, const AppOptions& options)
        : run_(run), backend_(backend), options_(options) {}

    // One frame; false once the run has ended.
    bool Frame() {
        if (ended_) return false;
        if (options_.frames && frames_ >= *options_.frames) return End();
        if (!backend_.PollEvents(run_)) return End();
        run_.Step(backend_.NextDelta(run_));
        backend_.Present(run_);
        ++frames_;
        if (options_.shotEvery > 0 && frames_ % options_.shotEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06lld", frames_);
            std::string why;
            if (!SaveShot(name, why) && failedShots_++ == 0) Say(why);
        }
        if (run_.QuitRequested()) return End();
        return true;
    }

    bool SaveShot(const std::string& name, std::string& why) {
        std::filesystem::path dir = options_.shotsDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::filesystem::path file = dir / (name + ".png");
        if (!backend_.SaveFrame(run_, file)) {
            why = "could not write " + file.string() + " with the " + backend_.Name() + " backend";
            return false;
        }
        return true;
    }

    long long Frames() const { return frames_; }
    // Frames of --shot-every that could not be written (the first one is said).
    long long FailedShots() const { return failedShots_; }

private:
    bool End() {
        ended_ = true;
        return false;
    }
    RunContext& run_;
    Backend& backend_;
    const AppOptions& options_;
    long long frames_ = 0;
    long long failedShots_ = 0;
    bool ended_ = false;
};

}  // namespace

int AppMain(const std::vector<std::string>& args) {
    ParsedOptions parsed = ParseOptions(args);
    if (!parsed.ok) {
        Say(parsed.error + " (see escape --help)");
        return kExitUsage;
    }
    const AppOptions& options = parsed.options;
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    // The script is read and checked before anything opens.
    script::StepRegistry steps;
    script::RegisterAllSteps(steps);
    script::Script playthrough;
    if (!options.script.empty()) {
        std::string text;
        if (!Resources::ReadFile(options.script, text)) {
            Say("cannot read the script \"" + options.script + "\"" + WhatIsThere(options.script));
            return kExitUsage;
        }
        playthrough = script::SplitScript(text, options.script);
        std::string problem = script::ExpandIncludes(playthrough);
        if (problem.empty()) problem = script::CheckScript(playthrough, steps);
        if (!problem.empty()) {
            Say(problem);
            return kExitUsage;
        }
    }

    // Folders the run writes into are made, and checked, before anything opens.
    if (!options.dataDir.empty()) {
        if (std::string why = UsableFolder(options.dataDir); !why.empty()) {
            Say("cannot keep saves in --data-dir \"" + options.dataDir + "\": " + why);
            return kExitUsage;
        }
    }
    if (!options.shotsDir.empty()) {
        if (std::string why = UsableFolder(options.shotsDir); !why.empty()) {
            Say("cannot write frames into --shots \"" + options.shotsDir + "\": " + why);
            return kExitUsage;
        }
    }

    RunOptions runOptions;
    runOptions.assetsDir = FindAssets(ESCAPE_DEFAULT_ASSETS_DIR);
    runOptions.dataDir = options.dataDir;
    runOptions.useUserFolders = true;
    runOptions.language = options.lang;
    runOptions.platform = options.headless ? RuntimePlatform::Headless : RuntimePlatform::LinuxDesktop;
    runOptions.fixedStep = 1.0 / options.fps;
    if (options.screen) {
        runOptions.screenWidth = options.screen->first;
        runOptions.screenHeight = options.screen->second;
    }
    RunContext run(runOptions);
    run.App().targetFrameRate = static_cast<int>(options.fps + 0.5);

    BackendOptions backendOptions;
    backendOptions.headless = options.headless;
    backendOptions.fullscreen = options.fullscreen;
    if (options.screen) {
        backendOptions.width = options.screen->first;
        backendOptions.height = options.screen->second;
    }
    backendOptions.fps = options.fps;
    backendOptions.draw = !options.shotsDir.empty();
    std::unique_ptr<Backend> backend = CreateBackend(backendOptions);
    if (!backend || !backend->Open(run)) {
        Say("could not open the display");
        return kExitFailed;
    }

    // The launch key of the plug-in's configurations comes from the option,
    // else the environment, else the built-in one.
    GameBootSettings boot;
    boot.channel = options.channel;
    if (options.launchKey) {
        boot.launchKey = *options.launchKey;
    } else if (const char* key = std::getenv(kLaunchKeyVariable); key && *key) {
        boot.launchKey = key;
    }
    // --seed picks the effects' random source; headless runs have a fixed one without it (BootGame).
    if (options.seed) boot.effectsSeed = options.seed;
    BootGame(run, boot);
    const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
    try {
        if (!run.Start(scene)) {
            Say("cannot start the scene \"" + scene + "\": " + run.Scenes().LastLoadError());
            return kExitFailed;
        }
    } catch (const RZStartupError& failure) {
        // The director's start-up failures reach the engine, which reports them.
        Say(std::string("start-up failed: ") + failure.what());
        return kExitFailed;
    }

    FrameLoop loop(run, *backend, options);
    // The first frame loads the scene; bad data in it ends the run.
    bool running = loop.Frame();
    if (!run.Scenes().LastLoadError().empty()) {
        Say("cannot start the scene \"" + scene + "\": " + run.Scenes().LastLoadError());
        return kExitFailed;
    }

    int exitCode = 0;
    if (!options.script.empty()) {
        script::ScriptHost host;
        host.frame = [&loop] { return loop.Frame(); };
        if (!options.shotsDir.empty()) {
            host.shot = [&loop](const std::string& name, std::string& why) { return loop.SaveShot(name, why); };
        }
        script::ScriptOutcome outcome = script::RunScript(playthrough, steps, run, host);
        if (outcome.ok) {
            Log::Info("script: " + options.script + " passed after " + std::to_string(loop.Frames()) + " frames");
        } else {
            Say(outcome.message);
            exitCode = kExitFailed;
        }
    } else {
        while (running) running = loop.Frame();
    }
    // With --shots the last frame is always kept, so a plain run leaves a picture of where it ended.
    if (!options.shotsDir.empty() && loop.Frames() > 0) {
        std::string why;
        if (!loop.SaveShot("final", why)) {
            Say(why);
            exitCode = kExitFailed;
        }
    }
    if (loop.FailedShots() > 0) {
        Say(std::to_string(loop.FailedShots()) + " of the --shot-every frames could not be written");
        exitCode = kExitFailed;
    }
    run.NotifyQuit();
    return exitCode;
}

}  // namespace escape::app
