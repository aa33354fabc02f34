// Frames as players get them, drawn. Two sets of figures:
// - RealFrame: the frame of a scene that holds what a level holds (see
//   real_scene.h), run through the director with taps and drags coming in,
//   drawn off-screen at 1080 x 1920: time and heap allocations per steady
//   frame, split into the framework's share, the engine's (the rest of the
//   frame's step) and the drawing's; each as C++ allocations (ours) and C
//   allocations (made inside SDL, FreeType, libpng and the C library).
// - Render: the sample room drawn off-screen at 1080 x 1920, and a PNG shot of
//   the frame just drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/types/all_types.h"
#include "bench/render/frame_probe.h"
#include "bench/render/malloc_counter.h"
#include "bench/render/real_scene.h"
#include "bench/support/summary.h"
#include "bench/support/temp_assets.h"
#include "engine/backend/backend.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "game/core/rz_director.h"
#include "game/core/rz_launch_app.h"

namespace escape {
namespace {

using Clock = std::chrono::steady_clock;
using bench::Counts;
using bench::FrameworkProbe;
using bench::ProbeComponent;

// Goes both into the engine config and into the launch registry in main; the two must carry the
// same name.
constexpr const char* kLaunchClass = "BenchRealFrameLaunch";
constexpr const char* kSceneName = "RealFrame";
constexpr int kWidth = 1080, kHeight = 1920;
// Five whole input cycles (300 / 60), so each tap and drag has already happened several times
// before a frame is recorded.
constexpr int kWarmUpFrames = 300;
constexpr int kInputCycle = 60;  // frames: a tap on a button, then a drag over the room

// The launch class named by the written config. Its StartUp is empty, so it adds no work of its
// own to the measured scene.
class RealFrameLaunch : public RZLaunchApp {
public:
    void StartUp() override {}
};

// Slides its object back and forth through the trigger zone.
class Shuttle : public Component {
public:
    void OnUpdate() override {
        Transform* t = GetTransform();
        Vec3 p = t->LocalPosition();
        // A fixed step per update, not scaled by time, keeps the path the same on slow and fast
        // machines. One crossing from -2 to 2 takes about 80 updates.
        p.x += direction_ * 0.05f;
        // The step that passes the limit is still written below; the box turns back on the next
        // update.
        if (p.x > 2 || p.x < -2) direction_ = -direction_;
        t->SetLocalPosition(p);
    }

private:
    float direction_ = 1;
};

// Puts together a temporary asset folder: the shipped resources, a config naming the launch class,
// and the generated scene under the name that Start is given. The folder must outlive the run that
// reads from it.
std::unique_ptr<bench::TempAssets> RealFrameAssets() {
    auto assets = std::make_unique<bench::TempAssets>("real-frame");
    std::filesystem::copy(bench::ShippedAssets() / "Resources", assets->Dir() / "Resources",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    assets->WriteEngineConfig(kLaunchClass);
    assets->Write(std::string("Scenes/") + kSceneName + ".json", bench::RealFrameScene().dump());
    return assets;
}

// Times are kept one per frame, because percentiles need the single values; allocations are only
// summed, and divided by the frame count at the end.
struct FrameFigures {
    std::vector<double> stepUs, drawUs;
    Counts framework, engine, drawing;
    std::uint64_t frames = 0;
};

// Owns the whole running level. The constructor loads it, attaches the probe and warms it up;
// after that each Frame call feeds input, steps, draws and measures one frame. The render hook
// keeps a pointer to this object, so it must stay where it was constructed.
class RealFrame {
public:
    RealFrame() : assets_(RealFrameAssets()) {
        RunOptions options;
        options.assetsDir = assets_->Dir();
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        run_ = std::make_unique<RunContext>(options);
        RunContext& run = *run_;
        BackendOptions b;
        b.headless = true;
        b.draw = true;
        backend_ = CreateBackend(b);
        if (!backend_->Open(run)) throw std::runtime_error("no headless backend");
        RZDirector::InstallStartupHook(run);
        if (!run.Start(kSceneName)) throw std::runtime_error("the real frame's scene did not start");
        // Objects are looked up only after this first step, and a load error is thrown first, so
        // that a broken scene is not mistaken for a missing object.
        run.Step();
        if (!run.Scenes().LastLoadError().empty()) throw std::runtime_error(run.Scenes().LastLoadError());
        SceneObject* slider = run.Find("Room/Slider");
        if (!slider) throw std::runtime_error("no Room/Slider");
        slider->AddComponent<Shuttle>();
        auto* probe = run.Find("Room")->AddComponent<ProbeComponent>();
        probe->probe = &probe_;
        // Being this late in the order keeps the other components' late updates out of the
        // framework's share; a lower value would let them in.
        probe->SetExecutionOrder(INT_MAX - 1);
        // Closes the interval that the probe opened in the same frame's late update. It adds to
        // the share, so Frame has to clear the share before each step.
        run.Frames().AddPhaseHook(FramePhase::Render, [this] {
            probe_.share += Counts::Now() - probe_.atProbe;
            probe_.time += Clock::now() - probe_.probeAt;
        });
        // The bulb pulses and the start button breathes for the whole run.
        if (SceneObject* bulb = run.Find("Room/Bulb"))
            TweenManager::Current().Start(bulb->GetTransform(), TweenProperty::LocalScale, {1.5f, 1.5f, 1}, 1e6f);
        if (SceneObject* button = run.Find("Canvas/Panel/StartButton"))
            TweenManager::Current().Start(button->GetTransform(), TweenProperty::LocalScale, {1.1f, 1.1f, 1}, 1e6f);
        // With no output the frames do the same work but record nothing. Ending on a whole number
        // of cycles, the first recorded frame begins at phase 0.
        for (int i = 0; i < kWarmUpFrames; ++i) Frame(nullptr);
    }

    // One frame with this frame's input; figures go to `out` when given.
    void Frame(FrameFigures* out) {
        Input& input = run_->GetInput();
        int phase = static_cast<int>(frame_++ % kInputCycle);
        // Both points count from the screen's centre (540, 960), with y upwards. The button is the
        // panel's (0, -620) plus its own (-220, 40), giving (320, 380); the door's (1.8, -0.6)
        // units times 192 give (885.6, 844.8).
        const Vec2 button{540 - 220, 960 - 620 + 40}, door{540 + 1.8f * 192, 960 - 0.6f * 192};
        if (phase == 0) input.PointerDown(0, button);
        if (phase == 4) input.PointerUp(0, button);
        if (phase == 10) input.PointerDown(0, door);
        // The drag moves 10 pixels left per frame: -10 at phase 11, -290 at phase 39, and the
        // release at phase 40 ends it at -300.
        if (phase > 10 && phase < 40) input.PointerMove(0, door + Vec2(-10.0f * static_cast<float>(phase - 10), 0));
        if (phase == 40) input.PointerUp(0, door + Vec2(-300, 0));

        probe_.share = {};
        // Read after the input calls, so what they allocate is not charged to the step.
        Counts start = Counts::Now();
        auto t0 = Clock::now();
        run_->Step();
        auto t1 = Clock::now();
        Counts stepped = Counts::Now();
        backend_->Present(*run_);
        auto t2 = Clock::now();
        Counts drawn = Counts::Now();
        // Leaves only after all the readings, so warm-up frames run the same path as recorded
        // ones. The bookkeeping below comes after the last reading and stays out of the figures.
        if (!out) return;
        ++out->frames;
        out->stepUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        out->drawUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        out->framework += probe_.share;
        // The step's total includes the framework's share, so it is taken off here. If a step
        // makes 12 allocations and 5 fall between probe and render, the engine gets 7.
        out->engine += (stepped - start) - probe_.share;
        out->drawing += drawn - stepped;
    }

private:
    // Members are destroyed in reverse order: the backend goes before the run it was opened on,
    // and the run before the folder holding its assets.
    std::unique_ptr<bench::TempAssets> assets_;
    std::unique_ptr<RunContext> run_;
    std::unique_ptr<Backend> backend_;
    FrameworkProbe probe_;
    std::uint64_t frame_ = 0;
};

// Takes a copy because nth_element reorders it. The rank is rounded down without interpolation:
// with 3000 samples, 0.99 * 2999 = 2969.01 picks index 2969. No samples give 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    auto at = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

void RealFrameBenchmark(benchmark::State& state) {
    LogCapture quiet;
    // Built before the timed loop, so loading and warm-up are not part of the benchmark's time.
    RealFrame level;
    FrameFigures f;
    // One slot per iteration up front, so the vectors do not regrow inside the timed loop.
    f.stepUs.reserve(static_cast<size_t>(state.max_iterations));
    f.drawUs.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) level.Frame(&f);
    // An average over all frames, so even one allocation in 3000 frames shows up as about 0.0003
    // instead of vanishing.
    auto per = [&](std::uint64_t n) { return static_cast<double>(n) / static_cast<double>(f.frames); };
    state.counters["step_p50_us"] = Percentile(f.stepUs, 0.5);
    state.counters["step_p99_us"] = Percentile(f.stepUs, 0.99);
    state.counters["draw_p50_us"] = Percentile(f.drawUs, 0.5);
    state.counters["draw_p99_us"] = Percentile(f.drawUs, 0.99);
    state.counters["framework_allocs"] = per(f.framework.cpp);
    // The full count holds the C++ allocations as well, so they are subtracted: 9 in all with 6
    // from C++ leave 3 for the C libraries.
    state.counters["framework_c_allocs"] = per(f.framework.all - f.framework.cpp);
    state.counters["engine_allocs"] = per(f.engine.cpp);
    state.counters["engine_c_allocs"] = per(f.engine.all - f.engine.cpp);
    state.counters["drawing_allocs"] = per(f.drawing.cpp);
    state.counters["drawing_c_allocs"] = per(f.drawing.all - f.drawing.cpp);
}

// The sample room, drawn off-screen at the phone's size.
struct SampleRoom {
    // Declared before the backend so that it is destroyed after it.
    RunContext run;
    std::unique_ptr<Backend> backend;
    SampleRoom() : run(Options()) {
        BackendOptions b;
        b.headless = true;
        b.draw = true;
        backend = CreateBackend(b);
        if (!backend->Open(run) || !run.Start("Sample")) throw std::runtime_error("the sample room did not start");
        // A few complete frames first, so that the work of starting the scene stays outside the
        // loops that use this room.
        for (int i = 0; i < 3; ++i) {
            run.Step();
            backend->Present(run);
        }
    }
    static RunOptions Options() {
        RunOptions o;
        o.assetsDir = bench::ShippedAssets();
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        return o;
    }
};

// Presents without stepping, so each iteration draws the same state of the scene and only drawing
// is timed.
void DrawSampleRoom(benchmark::State& state) {
    SampleRoom room;
    for (auto _ : state) room.backend->Present(room.run);
}

void ShotOfTheSampleRoom(benchmark::State& state) {
    SampleRoom room;
    bench::TempAssets folder("shots");
    std::filesystem::path file = folder.Dir() / "shot.png";
    for (auto _ : state) {
        // Stepping and drawing happen with the clock stopped; the timed part is SaveFrame alone,
        // on a frame that has just been drawn.
        state.PauseTiming();
        room.run.Step();
        room.backend->Present(room.run);
        state.ResumeTiming();
        if (!room.backend->SaveFrame(room.run, file)) state.SkipWithError("the shot was not written");
    }
    state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

void Summarise(const bench::Results& r) {
    using namespace bench;
    PrintHeading("A real frame (director, canvas, texts, colliders, machines, tweens, input; drawn at 1080 x 1920)");
    // The library appends the fixed iteration count to the name, so this must follow the count
    // registered in main.
    const std::string real = "RealFrame/iterations:3000";
    PrintFigure("framework + engine step: p50", r.Counter(real, "step_p50_us"), "us",
                r.CounterRange(real, "step_p50_us"));
    PrintFigure("framework + engine step: p99", r.Counter(real, "step_p99_us"), "us",
                r.CounterRange(real, "step_p99_us"));
    // Recorded in microseconds and shown in milliseconds; the range is scaled by the same factor
    // as the value.
    PrintFigure("drawing: p50", r.Counter(real, "draw_p50_us") / 1000, "ms",
                r.CounterRange(real, "draw_p50_us").Scaled(1e-3));
    PrintFigure("drawing: p99", r.Counter(real, "draw_p99_us") / 1000, "ms",
                r.CounterRange(real, "draw_p99_us").Scaled(1e-3));
    // Our own allocations are printed against a target of zero, while the C libraries' counts
    // below are printed as plain figures.
    PrintTarget("allocations per steady frame: framework (ours)", r.Counter(real, "framework_allocs"), "", true, 0);
    PrintTarget("allocations per steady frame: engine (ours)", r.Counter(real, "engine_allocs"), "", true, 0);
    PrintTarget("allocations per steady frame: drawing (ours)", r.Counter(real, "drawing_allocs"), "", true, 0);
    PrintFigure("C allocations per steady frame: framework", r.Counter(real, "framework_c_allocs"), "");
    PrintFigure("C allocations per steady frame: engine", r.Counter(real, "engine_c_allocs"), "");
    PrintFigure("C allocations per steady frame: drawing (SDL and the libraries under it)",
                r.Counter(real, "drawing_c_allocs"), "");
    PrintHeading("The sample room off-screen at 1080 x 1920");
    // Ns is in nanoseconds, hence the division by 1e6. These two names have no iteration suffix
    // because their count is left to the library.
    PrintTarget("a frame drawn", r.Ns("Render/SampleRoomFrame") / 1e6, "ms", true, 8,
                r.NsRange("Render/SampleRoomFrame").Scaled(1e-6));
    PrintTarget("a PNG shot of the frame drawn", r.Ns("Render/SampleRoomShot") / 1e6, "ms", true, 30,
                r.NsRange("Render/SampleRoomShot").Scaled(1e-6));
}

}  // namespace
}  // namespace escape

int main(int argc, char** argv) {
    using namespace escape;
    // Types and the launch class are registered before any run is created, as both paths below
    // load scenes that name them.
    RegisterAllTypes();
    RZDirector::RegisterTypes();
    RZLaunchRegistry::Register<RealFrameLaunch>("EscapeGame", kLaunchClass);
    if (const char* trace = std::getenv("ESCAPE_BENCH_TRACE_ALLOCS")) {
        // Steady frames of the real scene (the number given, else one input
        // cycle) with every allocation's call stack, and nothing else.
        const int frames = std::max(kInputCycle, std::atoi(trace));
        LogCapture quiet;
        RealFrame level;
        FrameFigures f;
        // Matters more here than in the benchmark: with tracing on, a growing vector would print
        // its own call stack among the frame's.
        f.stepUs.reserve(static_cast<size_t>(frames));
        f.drawUs.reserve(static_cast<size_t>(frames));
        // Switched on after the level is built and off before it is torn down, so loading, warm-up
        // and clean-up do not fill the output.
        bench::TraceAllocations(true);
        for (int i = 0; i < frames; ++i) level.Frame(&f);
        bench::TraceAllocations(false);
        return 0;
    }
    // The count is fixed at 3000, which is 50 whole input cycles, so each phase of the input
    // weighs the same in the averages.
    bench::WithSpread(
        benchmark::RegisterBenchmark("RealFrame", RealFrameBenchmark)->Iterations(3000)->Unit(benchmark::kMillisecond));
    bench::WithSpread(benchmark::RegisterBenchmark("Render/SampleRoomFrame", DrawSampleRoom)->Unit(benchmark::kMillisecond));
    bench::WithSpread(
        benchmark::RegisterBenchmark("Render/SampleRoomShot", ShotOfTheSampleRoom)->Unit(benchmark::kMillisecond));
    return bench::RunAndSummarise(argc, argv, Summarise);
}
