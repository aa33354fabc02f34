// The shipped levels, played by the game as it boots for a player (the
// director, the launch, the tables, a fresh save), headless:
// - LevelLoad/<scene>: from LevelManager::CreateLevel, as the level select
//   calls it, to the end of the frame in which the level's scene is active
//   and started; each load comes from the level select, which is reached
//   untimed before it. 20 loads per repetition.
// - LevelFrame/<scene>: steady frames of the level after it has settled (the
//   first-run guide closed, ten seconds of play): the step (framework and
//   engine) per frame, and its heap allocations, split into the framework's
//   share (the director's per-frame work) and the engine's (the rest of the
//   step), each as C++ allocations (ours) and C allocations (inside SDL and
//   the C libraries). After the step-only frames the same level is drawn
//   into the headless surface at 1080 x 1920 for more frames: step, drawing
//   and the drawing's allocations.
// Every level in the level table whose scene is in the assets is measured;
// the summary names the busiest (the highest mean step) and holds it against
// the frame targets.
//
// ESCAPE_BENCH_TRACE_ALLOCS=N ESCAPE_BENCH_LEVEL=LevelN ./bench_levels runs N
// steady frames of that level (drawn when ESCAPE_BENCH_DRAW=1) and writes the
// call stack of every allocation to standard error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <time.h>

#include "app/boot/game_boot.h"
#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/script/step_registry.h"
#include "bench/render/frame_probe.h"
#include "bench/render/malloc_counter.h"
#include "bench/support/summary.h"
#include "bench/support/temp_assets.h"
#include "engine/backend/backend.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/level/level_manager.h"

namespace escape {
namespace {

using Clock = std::chrono::steady_clock;
using bench::Counts;
using bench::FrameworkProbe;
using bench::ProbeComponent;

constexpr const char* kFirstScene = "Opening";
constexpr const char* kLevelSelect = "StageScene";
// The guide a fresh save opens on the first level played.
constexpr const char* kGuideClose = "RZUICanvas/GuidePanel/Box/CloseBtn";
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kLoads = 20;
constexpr int kSettleFrames = 600;   // ten seconds of play before a frame counts as steady
constexpr int kSteadyFrames = 1200;  // step only
constexpr int kDrawnWarmUp = 60;     // drawn, not counted: the pictures are read on first use
constexpr int kDrawnFrames = 300;
// A scene asked for loads on the next frame; a transition in between takes a few more.
constexpr int kMaxLoadFrames = 600;

constexpr double kLoadTargetMs = 20;
constexpr double kFrameTargetUs = 500;

struct LevelEntry {
    std::string id;     // "s7"
    std::string scene;  // "Level7"
};

// The levels of the shipped table whose scene exists, in the table's order.
std::vector<LevelEntry> ShippedLevels() {
    namespace fs = std::filesystem;
    const fs::path assets = bench::ShippedAssets();
    std::ifstream in(assets / "Resources" / "Configs" / "LevelCfg.json");
    if (!in) return {};
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    std::vector<LevelEntry> levels;
    if (!table.is_array()) return levels;
    for (const auto& row : table) {
        if (!row.is_object() || !row.contains("ID") || !row.contains("Path")) continue;
        LevelEntry level{row["ID"].get<std::string>(), row["Path"].get<std::string>()};
        if (fs::exists(assets / "Scenes" / (level.scene + ".json"))) levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<LevelEntry>& Levels() {
    static std::vector<LevelEntry> levels = ShippedLevels();
    return levels;
}

// CPU time of this thread, in milliseconds: against the wall time it tells
// work from waiting (for the plug-in's worker thread, for the machine).
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return std::nan("");
    auto at = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? std::nan("") : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

struct FrameFigures {
    std::vector<double> stepUs, drawUs, frameworkUs;
    Counts framework, engine, drawing;
    std::uint64_t frames = 0;
    void Reserve(size_t n) {
        stepUs.reserve(n);
        drawUs.reserve(n);
        frameworkUs.reserve(n);
    }
};

// The game booted as the executable boots it (a fresh save in a scratch
// folder removed with the run), standing in its first scene.
class Game {
public:
    Game() {
        RunOptions options;
        options.assetsDir = bench::ShippedAssets();
        options.language = "en";
        options.platform = RuntimePlatform::Headless;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        run_ = std::make_unique<RunContext>(options);
        BackendOptions b;
        b.headless = true;
        b.draw = true;
        backend_ = CreateBackend(b);
        if (!backend_->Open(*run_)) throw std::runtime_error("no headless backend");
        app::BootGame(*run_);
        script::RegisterAllSteps(steps_);
        if (!run_->Start(kFirstScene)) throw std::runtime_error("the game did not start: " + LastError());
        run_->Step();
        if (!LastError().empty()) throw std::runtime_error("the first scene did not load: " + LastError());
        run_->Frames().AddPhaseHook(FramePhase::Render, [this] {
            if (!probing_) return;
            probe_.share += Counts::Now() - probe_.atProbe;
            probe_.time += Clock::now() - probe_.probeAt;
        });
    }
    ~Game() {
        if (run_) run_->NotifyQuit();
    }

    RunContext& Run() { return *run_; }
    std::string LastError() const { return run_->Scenes().LastLoadError(); }

    // Steps until `scene` is the active scene; the frames it took.
    int StepUntilActive(const std::string& scene) {
        for (int frame = 1; frame <= kMaxLoadFrames; ++frame) {
            run_->Step();
            if (run_->Scenes().Active().name == scene) return frame;
        }
        throw std::runtime_error("the scene \"" + scene + "\" did not become active (" + LastError() + ")");
    }

    // The level select, as a player comes back to it (untimed).
    void ToLevelSelect() {
        if (!run_->Scenes().LoadScene(kLevelSelect)) throw std::runtime_error("no level select: " + LastError());
        StepUntilActive(kLevelSelect);
    }

    // Opens the level as the level select does; the milliseconds from the
    // call to the end of the frame its scene became active and started in
    // (and the main thread's CPU time over the same).
    double OpenLevel(const LevelEntry& level, int* frames = nullptr, double* cpuMs = nullptr) {
        const double cpu0 = ThreadCpuMs();
        auto t0 = Clock::now();
        LevelManager::SP().CreateLevel(level.id);
        int took = StepUntilActive(level.scene);
        auto t1 = Clock::now();
        if (cpuMs) *cpuMs = ThreadCpuMs() - cpu0;
        if (frames) *frames = took;
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }

    // Closes the first-run guide if it shows, as a player would.
    void CloseGuide() {
        SceneObject* guide = run_->Find(kGuideClose);
        if (!guide || !guide->ActiveInHierarchy()) return;
        Play(std::string("press ") + kGuideClose + "\nframes 2\n");
    }

    void Play(const std::string& text) {
        script::ScriptHost host;
        host.frame = [this] {
            run_->Step();
            return !run_->QuitRequested();
        };
        script::ScriptOutcome outcome = script::RunScript(script::SplitScript(text, "bench"), steps_, *run_, host);
        if (!outcome.ok) throw std::runtime_error(outcome.message);
    }

    // The level opened and played for ten seconds, with the framework probe in it.
    void OpenAndSettle(const LevelEntry& level) {
        ToLevelSelect();
        OpenLevel(level);
        CloseGuide();
        auto* probe = run_->CreateObject("BenchFrameworkProbe")->AddComponent<ProbeComponent>();
        probe->probe = &probe_;
        probe->SetExecutionOrder(INT_MAX - 1);
        probing_ = true;
        for (int i = 0; i < kSettleFrames; ++i) run_->Step();
    }

    // One frame, drawn or not; its figures go to `out` when given.
    void Frame(bool draw, FrameFigures* out) {
        probe_.share = {};
        probe_.time = {};
        Counts start = Counts::Now();
        auto t0 = Clock::now();
        run_->Step();
        auto t1 = Clock::now();
        Counts stepped = Counts::Now();
        if (draw) backend_->Present(*run_);
        auto t2 = Clock::now();
        Counts drawn = Counts::Now();
        if (!out) return;
        ++out->frames;
        out->stepUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        out->frameworkUs.push_back(std::chrono::duration<double, std::micro>(probe_.time).count());
        if (draw) out->drawUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        out->framework += probe_.share;
        out->engine += (stepped - start) - probe_.share;
        out->drawing += drawn - stepped;
    }

private:
    std::unique_ptr<RunContext> run_;
    std::unique_ptr<Backend> backend_;
    script::StepRegistry steps_;
    FrameworkProbe probe_;
    bool probing_ = false;
};

void LevelLoad(benchmark::State& state, LevelEntry level) {
    LogCapture quiet;
    try {
        Game game;
        std::vector<double> ms, cpu;
        ms.reserve(kLoads);
        cpu.reserve(kLoads);
        int frames = 0, firstFrames = 0;
        size_t objects = 0;
        for (auto _ : state) {
            game.ToLevelSelect();
            double cpuMs = 0;
            double took = game.OpenLevel(level, &frames, &cpuMs);
            if (ms.empty()) firstFrames = frames;
            state.SetIterationTime(took / 1000);
            ms.push_back(took);
            cpu.push_back(cpuMs);
            objects = game.Run().Objects().ObjectCount();
            if (!game.LastError().empty()) return state.SkipWithError(game.LastError().c_str());
        }
        state.counters["median_ms"] = Percentile(ms, 0.5);
        state.counters["first_ms"] = ms.front();
        state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
        state.counters["first_cpu_ms"] = cpu.front();
        state.counters["first_frames"] = firstFrames;
        state.counters["max_ms"] = *std::max_element(ms.begin(), ms.end());
        state.counters["frames"] = frames;
        state.counters["objects"] = static_cast<double>(objects);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
    }
}

void LevelFrame(benchmark::State& state, LevelEntry level) {
    LogCapture quiet;
    try {
        Game game;
        game.OpenAndSettle(level);
        FrameFigures f;
        f.Reserve(kSteadyFrames);
        for (auto _ : state) game.Frame(false, &f);
        auto per = [&](const FrameFigures& g, std::uint64_t n) {
            return static_cast<double>(n) / static_cast<double>(g.frames);
        };
        state.counters["step_mean_us"] = Mean(f.stepUs);
        state.counters["step_p50_us"] = Percentile(f.stepUs, 0.5);
        state.counters["step_p99_us"] = Percentile(f.stepUs, 0.99);
        state.counters["framework_mean_us"] = Mean(f.frameworkUs);
        state.counters["framework_allocs"] = per(f, f.framework.cpp);
        state.counters["framework_c_allocs"] = per(f, f.framework.all - f.framework.cpp);
        state.counters["engine_allocs"] = per(f, f.engine.cpp);
        state.counters["engine_c_allocs"] = per(f, f.engine.all - f.engine.cpp);
        state.counters["objects"] = static_cast<double>(game.Run().Objects().ObjectCount());

        // The same level drawn, after a few drawn frames that read its pictures.
        for (int i = 0; i < kDrawnWarmUp; ++i) game.Frame(true, nullptr);
        FrameFigures d;
        d.Reserve(kDrawnFrames);
        for (int i = 0; i < kDrawnFrames; ++i) game.Frame(true, &d);
        state.counters["drawn_step_mean_us"] = Mean(d.stepUs);
        state.counters["drawn_step_p50_us"] = Percentile(d.stepUs, 0.5);
        state.counters["drawn_step_p99_us"] = Percentile(d.stepUs, 0.99);
        state.counters["draw_p50_us"] = Percentile(d.drawUs, 0.5);
        state.counters["draw_p99_us"] = Percentile(d.drawUs, 0.99);
        state.counters["drawn_allocs"] = per(d, d.framework.cpp + d.engine.cpp);
        state.counters["drawn_c_allocs"] = per(d, (d.framework.all + d.engine.all) - (d.framework.cpp + d.engine.cpp));
        state.counters["drawing_allocs"] = per(d, d.drawing.cpp);
        state.counters["drawing_c_allocs"] = per(d, d.drawing.all - d.drawing.cpp);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
    }
}

std::string LoadName(const LevelEntry& l) {
    return "LevelLoad/" + l.scene + "/iterations:" + std::to_string(kLoads) + "/manual_time";
}
std::string FrameName(const LevelEntry& l) {
    return "LevelFrame/" + l.scene + "/iterations:" + std::to_string(kSteadyFrames);
}

std::string Fixed(double v, int decimals) {
    if (std::isnan(v)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

void Summarise(const bench::Results& r) {
    using namespace bench;
    const std::vector<LevelEntry>& levels = Levels();
    if (levels.empty()) {
        PrintHeading("No level scene in the assets: nothing measured");
        return;
    }
    PrintHeading("Per level (median of each figure over the repetitions)");
    std::printf("  %-8s %8s %8s %8s %8s %6s %7s %8s %8s %8s %7s %7s %8s %7s\n", "level", "load ms", "cpu ms", "first ms",
                "1st cpu", "frames", "objects", "step us", "p50 us", "p99 us", "allocs", "C alloc", "draw ms",
                "drawn a");
    const LevelEntry* slowestLoad = nullptr;
    const LevelEntry* busiest = nullptr;
    double slowest = -1, busiestUs = -1;
    for (const LevelEntry& l : levels) {
        const std::string load = LoadName(l), frame = FrameName(l);
        double loadMs = r.Counter(load, "median_ms");
        double stepUs = r.Counter(frame, "step_mean_us");
        double allocs = r.Counter(frame, "framework_allocs") + r.Counter(frame, "engine_allocs");
        double cAllocs = r.Counter(frame, "framework_c_allocs") + r.Counter(frame, "engine_c_allocs");
        double drawnAllocs = r.Counter(frame, "drawn_allocs") + r.Counter(frame, "drawing_allocs");
        std::printf("  %-8s %8s %8s %8s %8s %6s %7s %8s %8s %8s %7s %7s %8s %7s\n", l.scene.c_str(),
                    Fixed(loadMs, 2).c_str(), Fixed(r.Counter(load, "cpu_median_ms"), 2).c_str(),
                    Fixed(r.Counter(load, "first_ms"), 2).c_str(), Fixed(r.Counter(load, "first_cpu_ms"), 2).c_str(),
                    Fixed(r.Counter(load, "first_frames"), 0).c_str(), Fixed(r.Counter(frame, "objects"), 0).c_str(),
                    Fixed(stepUs, 1).c_str(), Fixed(r.Counter(frame, "step_p50_us"), 1).c_str(),
                    Fixed(r.Counter(frame, "step_p99_us"), 1).c_str(), Fixed(allocs, 2).c_str(),
                    Fixed(cAllocs, 2).c_str(), Fixed(r.Counter(frame, "draw_p50_us") / 1000, 2).c_str(),
                    Fixed(drawnAllocs, 2).c_str());
        if (!std::isnan(loadMs) && loadMs > slowest) slowest = loadMs, slowestLoad = &l;
        if (!std::isnan(stepUs) && stepUs > busiestUs) busiestUs = stepUs, busiest = &l;
    }
    PrintHeading("Level loads (from CreateLevel to the frame the scene is active and started)");
    if (slowestLoad) {
        PrintTarget("slowest median load: " + slowestLoad->scene, slowest, "ms", true, kLoadTargetMs,
                    r.CounterRange(LoadName(*slowestLoad), "median_ms"));
        int over = 0;
        for (const LevelEntry& l : levels) over += r.Counter(LoadName(l), "median_ms") > kLoadTargetMs;
        PrintFigure("levels over " + Fixed(kLoadTargetMs, 0) + " ms", over, "");
        double firstWorst = -1, firstCpu = 0;
        const LevelEntry* firstSlowest = nullptr;
        for (const LevelEntry& l : levels) {
            double v = r.Counter(LoadName(l), "first_ms");
            if (!std::isnan(v) && v > firstWorst) firstWorst = v, firstSlowest = &l;
        }
        if (firstSlowest) {
            firstCpu = r.Counter(LoadName(*firstSlowest), "first_cpu_ms");
            PrintFigure("slowest first load after a fresh boot: " + firstSlowest->scene + " (main thread's CPU " +
                            Fixed(firstCpu, 2) + " ms)",
                        firstWorst, "ms");
        }
    }
    if (!busiest) return;
    const std::string frame = FrameName(*busiest);
    PrintHeading("The busiest level's steady frame: " + busiest->scene + " (" +
                 Fixed(r.Counter(frame, "objects"), 0) + " objects)");
    PrintTarget("step (framework + engine), not drawn: mean", busiestUs, "us", true, kFrameTargetUs,
                r.CounterRange(frame, "step_mean_us"));
    PrintFigure("step, not drawn: p50", r.Counter(frame, "step_p50_us"), "us", r.CounterRange(frame, "step_p50_us"));
    PrintFigure("step, not drawn: p99", r.Counter(frame, "step_p99_us"), "us", r.CounterRange(frame, "step_p99_us"));
    PrintFigure("framework share (the director's work): mean", r.Counter(frame, "framework_mean_us"), "us");
    PrintTarget("step while drawn: mean", r.Counter(frame, "drawn_step_mean_us"), "us", true, kFrameTargetUs,
                r.CounterRange(frame, "drawn_step_mean_us"));
    PrintFigure("step while drawn: p99", r.Counter(frame, "drawn_step_p99_us"), "us");
    PrintFigure("drawing at 1080 x 1920: p50", r.Counter(frame, "draw_p50_us") / 1000, "ms",
                r.CounterRange(frame, "draw_p50_us").Scaled(1e-3));
    PrintFigure("drawing at 1080 x 1920: p99", r.Counter(frame, "draw_p99_us") / 1000, "ms");
    PrintTarget("allocations per steady frame: framework (ours)", r.Counter(frame, "framework_allocs"), "", true, 0);
    PrintTarget("allocations per steady frame: engine (ours)", r.Counter(frame, "engine_allocs"), "", true, 0);
    PrintFigure("C allocations per steady frame: framework + engine",
                r.Counter(frame, "framework_c_allocs") + r.Counter(frame, "engine_c_allocs"), "");
    PrintTarget("allocations per drawn frame: step (ours)", r.Counter(frame, "drawn_allocs"), "", true, 0);
    PrintTarget("allocations per drawn frame: drawing (ours)", r.Counter(frame, "drawing_allocs"), "", true, 0);
    PrintFigure("C allocations per drawn frame: step / drawing", r.Counter(frame, "drawn_c_allocs"), "");
    PrintFigure("C allocations per drawn frame: drawing", r.Counter(frame, "drawing_c_allocs"), "");
}

// Steady frames of one level with every allocation's call stack.
int TraceLevel(const std::string& scene, int frames, bool draw) {
    for (const LevelEntry& level : Levels()) {
        if (level.scene != scene) continue;
        LogCapture quiet;
        Game game;
        game.OpenAndSettle(level);
        FrameFigures f;
        f.Reserve(static_cast<size_t>(frames));
        if (draw)
            for (int i = 0; i < kDrawnWarmUp; ++i) game.Frame(true, nullptr);
        bench::TraceAllocations(true);
        for (int i = 0; i < frames; ++i) game.Frame(draw, &f);
        bench::TraceAllocations(false);
        std::fprintf(stderr, "%s: %d frames, %.2f C++ and %.2f C allocations per frame (step and drawing)\n",
                     scene.c_str(), frames,
                     static_cast<double>(f.framework.cpp + f.engine.cpp + f.drawing.cpp) / frames,
                     static_cast<double>((f.framework.all + f.engine.all + f.drawing.all) -
                                         (f.framework.cpp + f.engine.cpp + f.drawing.cpp)) /
                         frames);
        return 0;
    }
    std::fprintf(stderr, "no level scene \"%s\" in the level table and the assets\n", scene.c_str());
    return 1;
}

}  // namespace
}  // namespace escape

int main(int argc, char** argv) {
    using namespace escape;
    if (const char* trace = std::getenv("ESCAPE_BENCH_TRACE_ALLOCS")) {
        const char* scene = std::getenv("ESCAPE_BENCH_LEVEL");
        const char* draw = std::getenv("ESCAPE_BENCH_DRAW");
        return TraceLevel(scene ? scene : "", std::max(1, std::atoi(trace)), draw && std::string(draw) == "1");
    }
    for (const LevelEntry& level : Levels()) {
        bench::WithSpread(benchmark::RegisterBenchmark(("LevelLoad/" + level.scene).c_str(), LevelLoad, level)
                              ->Iterations(kLoads)
                              ->UseManualTime()
                              ->Unit(benchmark::kMillisecond));
    }
    for (const LevelEntry& level : Levels()) {
        bench::WithSpread(benchmark::RegisterBenchmark(("LevelFrame/" + level.scene).c_str(), LevelFrame, level)
                              ->Iterations(kSteadyFrames)
                              ->Unit(benchmark::kMicrosecond));
    }
    return bench::RunAndSummarise(argc, argv, Summarise);
}
