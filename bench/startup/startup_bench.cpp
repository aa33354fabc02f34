// Start-up and scene loading, headless: from a new run to the end of the
// first frame of the welcome scene, and the load of a level-sized scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <chrono>
#include <cstdio>

#include "bench/frame/busy_level.h"
#include "bench/support/summary.h"
#include "bench/support/temp_assets.h"
#include "app/types/all_types.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/audio/rz_audio_services.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_launch_app.h"
#include "game/ui/rz_director_ui.h"

namespace {

using namespace escape;

constexpr const char* kWelcome = "Welcome";
constexpr const char* kStandInLaunch = "BenchStartupLaunch";

// The game's own launch class is not part of this program; this one stands
// in for it and does nothing, so the figure is the engine's and director's
// start-up plus the welcome scene's load and first frame.
class StandInLaunch : public RZLaunchApp {
public:
    void StartUp() override {}
};

// Every class that scenes and templates may name, as the executable
// registers them (once per process). Returns the time it took.
double RegisterEveryClassMs() {
    auto start = std::chrono::steady_clock::now();
    RegisterAllTypes();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
double g_registrationMs = 0;

// The UI and audio layers' parts of a run, as the executable gives them.
void InstallGameServices(RunContext& run) {
    InstallGameUiServices(run);
    InstallGameAudioServices(run);
}

// The shipped assets with the stand-in as the launch class.
struct StartupAssets {
    bench::TempAssets assets{"startup"};
    StartupAssets() {
        namespace fs = std::filesystem;
        fs::path shipped = bench::ShippedAssets();
        fs::copy(shipped, assets.Dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        assets.WriteEngineConfig(kStandInLaunch);
        assets.Write("Scenes/BusyLevel.json", bench::BusyLevelScene().dump());
    }
};

StartupAssets& Assets() {
    static StartupAssets assets;
    return assets;
}

// From a new run to the end of its first frame, which loads `scene` (none
// when empty: the engine's and the director's start-up alone).
void StartToFirstFrame(benchmark::State& state, std::string scene) {
    if (!scene.empty() && !std::filesystem::exists(Assets().assets.Dir() / "Scenes" / (scene + ".json")))
        return state.SkipWithError(("the assets have no scene \"" + scene + "\" yet").c_str());
    LogCapture quiet;
    RunOptions options;
    options.assetsDir = Assets().assets.Dir();
    for (auto _ : state) {
        auto run = std::make_unique<RunContext>(options);
        InstallGameServices(*run);
        RZDirector::InstallStartupHook(*run);
        run->Start(scene);
        run->Step();
        if (!scene.empty() && !run->Scenes().LastLoadError().empty()) {
            state.SkipWithError(run->Scenes().LastLoadError().c_str());
            break;
        }
        benchmark::DoNotOptimize(run->Objects().ObjectCount());
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}

// Loading the 500-object level (100 state machines) through the engine's
// scene load, which destroys the previous scene's objects first.
void LoadLevelSizedScene(benchmark::State& state) {
    LogCapture quiet;
    RunOptions options;
    options.assetsDir = Assets().assets.Dir();
    RunContext run(options);
    InstallGameServices(run);
    RZDirector::InstallStartupHook(run);
    run.Start("");
    run.Step();
    for (auto _ : state) {
        run.Scenes().LoadScene("BusyLevel");
        run.Step();
    }
    state.counters["objects"] = static_cast<double>(run.Objects().ObjectCount());
}

void Summarise(const bench::Results& r) {
    using namespace bench;
    PrintHeading("Start-up and scene load (headless)");
    PrintFigure("start to the end of the first frame of \"Welcome\"", r.Ns("Startup/ToFirstFrame/Welcome") / 1e6, "ms");
    PrintFigure("start to the end of the first frame of \"Sample\"",
                r.Ns("Startup/ToFirstFrame/Sample") / 1e6, "ms");
    PrintFigure("start to the end of the first frame, no scene", r.Ns("Startup/ToFirstFrame/NoScene") / 1e6, "ms");
    PrintFigure("level-sized scene load (500 objects, 100 machines)", r.Ns("SceneLoad/LevelSized") / 1e6, "ms");
    PrintFigure("registering every engine class (once; a single measurement)", g_registrationMs, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    g_registrationMs = RegisterEveryClassMs();
    bench::RegisterBusyLevelTypes();
    RZLaunchRegistry::Register<StandInLaunch>("EscapeGame", kStandInLaunch);
    benchmark::RegisterBenchmark("Startup/ToFirstFrame/Welcome", StartToFirstFrame, std::string(kWelcome))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/ToFirstFrame/Sample", StartToFirstFrame, std::string("Sample"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/ToFirstFrame/NoScene", StartToFirstFrame, std::string())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SceneLoad/LevelSized", LoadLevelSizedScene)->Unit(benchmark::kMillisecond);
    return bench::RunAndSummarise(argc, argv, Summarise);
}
