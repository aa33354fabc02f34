/*
 * Writes a synthetic level to a scratch asset folder, runs it and measures how much of each frame
 * the framework takes. The constructor's order matters: classes, config and scene come first, one
 * step loads the scene, the driver, probe and spinners are attached, and a second step lets the
 * driver register its schedules and listeners. In a frame the driver adds the cost of its raises
 * to a shared Measure, the probe marks a point late in the frame, and a Render hook adds what
 * passed since. Step clears the share beforehand and returns it afterwards.
 */
#include "bench/frame/busy_level.h"

#include <climits>
#include <mutex>
#include <stdexcept>

#include "bench/support/alloc_counter.h"
#include "bench/support/temp_assets.h"
#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/fsm/register_fsm_types.h"
#include "engine/fsm/state_machine.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_execute_mgr.h"
#include "game/core/rz_launch_app.h"
#include "game/core/rz_schedule.h"

namespace escape::bench {

namespace {
using Clock = std::chrono::steady_clock;
// Used both to register the launch class and in the engine config, so the two cannot drift apart.
constexpr const char* kLaunchClass = "BenchBusyLevelLaunch";
constexpr const char* kSceneName = "BusyLevel";
// Indexed by i % 8 for entries and timers alike. With 100 of each, the first four priorities get
// 13 and the last four 12.
constexpr int kPriorities[8] = {100, 200, 300, 400, 600, 700, 800, 900};

// What the level's launch class does: deferred execution, as the game's launch does.
class BusyLevelLaunch : public RZLaunchApp {
public:
    void StartUp() override { RZExecuteMgr::SP().Init(1); }
};

// Moves its object a little every frame (engine work, not the framework's).
class Spinner : public Component {
public:
    void OnUpdate() override {
        Transform* t = GetTransform();
        t->SetLocalRotation(t->LocalRotation() + 1.0f);
    }
};

// Where the framework's time is taken: the raises happen in the driver's
// per-frame call; the director's work lies between this probe (the last
// component but the director's host) and the render phase.
struct Measure {
    Clock::time_point probeAt;
    std::uint64_t probeAllocations = 0;
    FrameworkShare share;
};

class FrameProbe : public Component {
public:
    Measure* measure = nullptr;
    void OnLateUpdate() override {
        // The counter is read before the clock, and the Render hook reads them the other way
        // round, so the counter calls stay outside the timed window.
        measure->probeAllocations = AllocationCount();
        measure->probeAt = Clock::now();
    }
};

struct ScheduleOwner {
    double acc = 0;
    void Tick(float dt) { acc += dt; }
};

struct Listener {
    std::uint64_t hits = 0;
    void OnEvent(const std::string&, RZArgs args) { hits += args.size() + 1; }
};

class LevelDriver : public Component {
public:
    Measure* measure = nullptr;
    // Schedules are bound to the addresses of these elements, so the vector gets its full size at
    // once and must not grow. Slots 0 to 99 serve the entries, 100 to 199 the timers.
    std::vector<ScheduleOwner> owners = std::vector<ScheduleOwner>(BusyLevel::kEntries + BusyLevel::kTimers);
    std::vector<Listener> listeners = std::vector<Listener>(BusyLevel::kListeners);
    std::vector<std::string> tags;
    std::vector<RZArg> args = {RZArg(3), RZArg(1.5f)};
    int saves = 0;

    void Save() { ++saves; }

    void OnStart() override {
        for (int i = 0; i < BusyLevel::kTags; ++i) tags.push_back("BusyTag" + std::to_string(i));
        RZSchedule& schedule = RZSchedule::SP();
        for (int i = 0; i < BusyLevel::kEntries; ++i) {
            ScheduleOwner* o = &owners[static_cast<size_t>(i)];
            schedule.AddScheduleEntry(RZLoopHandler::Bind<&ScheduleOwner::Tick>(o), o, kPriorities[i % 8], false);
        }
        for (int i = 0; i < BusyLevel::kTimers; ++i) {
            ScheduleOwner* o = &owners[static_cast<size_t>(BusyLevel::kEntries + i)];
            // Intervals cycle through 0.1 to 0.5; as 5 and 8 share no factor, each interval meets
            // every priority. Timer 7 uses slot 107, interval 0.3 and priority 900.
            float interval = 0.1f + 0.1f * static_cast<float>(i % 5);
            schedule.AddScheduleTimer(RZLoopHandler::Bind<&ScheduleOwner::Tick>(o), o, interval, kPriorities[i % 8], false);
        }
        for (int i = 0; i < BusyLevel::kListeners; ++i) {
            Listener* l = &listeners[static_cast<size_t>(i)];
            // Five listeners land on each tag: 3, 23, 43, 63 and 83 share BusyTag3.
            RZEventManager::SP().AddEvent(tags[static_cast<size_t>(i % BusyLevel::kTags)],
                                          RZEventHandler::Bind<&Listener::OnEvent>(l), l);
        }
        RZExecuteMgr::SP().RegisterHandler(0, RZExecuteMgr::SExecuteHandler::Bind<&LevelDriver::Save>(this));
    }

    void OnUpdate() override {
        std::uint64_t before = AllocationCount();
        auto start = Clock::now();
        RZArgs frameArgs(args.data(), args.size());
        // Going round 20 tags, 50 raises hit tags 0 to 9 three times and 10 to 19 twice. At five
        // listeners a tag, that is 250 deliveries a frame.
        for (int i = 0; i < BusyLevel::kEventsPerFrame; ++i)
            RZEventManager::SP().ExecuteEvent(tags[static_cast<size_t>(i % BusyLevel::kTags)], frameArgs);
        RZExecuteMgr::SP().ExecuteHandler(0);
        measure->share.time += Clock::now() - start;
        measure->share.allocations += AllocationCount() - before;
    }
};

// Two states hand over to each other through the NEXT event, while IntAdd gives the machine work
// every frame. The wait in A varies with i % 7, so the machines do not all switch together.
// Machine 10 stands at (0, 1) and waits 0.13 in A and 0.15 in B.
nlohmann::json Machine(int i) {
    using nlohmann::json;
    auto state = [](const char* name, const char* next, double wait) {
        return json{{"name", name},
                    {"actions",
                     {{{"class", "IntAdd"}, {"intVariable", {{"var", "n"}}}, {"add", 1}, {"everyFrame", true}},
                      {{"class", "Wait"}, {"time", wait}, {"finishEvent", "NEXT"}}}},
                    {"transitions", {{{"event", "NEXT"}, {"to", next}}}}};
    };
    return json{{"name", "Machine" + std::to_string(i)},
                {"position", {i % 10, i / 10, 0}},
                {"components",
                 {{{"class", "StateMachine"},
                   {"variables", {{{"name", "n"}, {"type", "int"}, {"value", 0}}}},
                   {"states", {state("A", "B", 0.1 + 0.01 * (i % 7)), state("B", "A", 0.15)}}}}}};
}
}  // namespace

void RegisterBusyLevelTypes() {
    static std::once_flag once;
    // If a registration throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        RegisterCoreTypes();
        RegisterFsmTypes();
        RZDirector::RegisterTypes();
        RZLaunchRegistry::Register<BusyLevelLaunch>("EscapeGame", kLaunchClass);
    });
}

nlohmann::json BusyLevelScene() {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"components", {{{"class", "Camera"}, {"orthographicSize", 5}}}}});
    objects.push_back({{"name", "Driver"}});
    for (int i = 0; i < BusyLevel::kMachines; ++i) objects.push_back(Machine(i));
    // The rest are plain props, a quarter of them with a child.
    int count = 2 + BusyLevel::kMachines;
    // Camera, driver and 100 machines make 102, leaving 398. Every four props bring one child, so
    // the loop ends after 318 props, 80 of them with a child.
    for (int i = 0; count < BusyLevel::kObjects; ++i) {
        json prop = {{"name", "Prop" + std::to_string(i)}, {"position", {i % 20, i / 20, 0}}};
        ++count;
        // The count is tested again because the prop itself may have been the last object allowed.
        if (i % 4 == 0 && count < BusyLevel::kObjects) {
            prop["children"] = json::array({{{"name", "Detail"}, {"position", {0.5, 0.5, 0}}}});
            ++count;
        }
        objects.push_back(prop);
    }
    return json{{"objects", objects}};
}

// Components and hooks keep raw pointers into this struct, so it must stay at one address while
// the run lives. Members are destroyed in reverse order, so the run goes before its asset folder.
struct BusyLevel::Impl {
    TempAssets assets{"busy-level"};
    std::unique_ptr<RunContext> run;
    Measure measure;
    std::uint64_t stateChanges = 0;
    // Hooks run after their phase's own work, so the count between the hook
    // of one phase and the next is what the later phase allocated.
    std::vector<std::uint64_t> phaseAllocations = std::vector<std::uint64_t>(static_cast<size_t>(FramePhase::Count));
    std::uint64_t lastCount = 0;
};

BusyLevel::BusyLevel() : impl_(std::make_unique<Impl>()) {
    RegisterBusyLevelTypes();
    impl_->assets.WriteEngineConfig(kLaunchClass);
    impl_->assets.CopyShipped("Resources/RZUICanvas.json");
    impl_->assets.Write(std::string("Scenes/") + kSceneName + ".json", BusyLevelScene().dump());

    RunOptions options;
    options.assetsDir = impl_->assets.Dir();
    impl_->run = std::make_unique<RunContext>(options);
    RunContext& run = *impl_->run;
    RZDirector::InstallStartupHook(run);
    if (!run.Start(kSceneName)) throw std::runtime_error("the busy level did not start");
    run.Step();  // loads the scene
    SceneObject* driverObject = run.Find("Driver");
    if (!driverObject) throw std::runtime_error("the busy level has no Driver: " + run.Scenes().LastLoadError());
    auto* driver = driverObject->AddComponent<LevelDriver>();
    // Must be set before the next step, since OnUpdate uses the pointer without a check.
    driver->measure = &impl_->measure;
    auto* probe = driverObject->AddComponent<FrameProbe>();
    probe->measure = &impl_->measure;
    probe->SetExecutionOrder(INT_MAX - 1);
    int spinners = 0;
    for (SceneObject* root : run.Objects().RootObjects()) {
        if (spinners == kSpinners) break;
        // True for names that begin with Prop. The Detail children are not roots and are passed
        // over.
        if (root->Name().rfind("Prop", 0) == 0) {
            root->AddComponent<Spinner>();
            ++spinners;
        }
    }
    Measure* measure = &impl_->measure;
    run.Frames().AddPhaseHook(FramePhase::Render, [measure] {
        measure->share.time += Clock::now() - measure->probeAt;
        measure->share.allocations += AllocationCount() - measure->probeAllocations;
    });
    for (SceneObject* root : run.Objects().RootObjects()) {
        if (auto* machine = root->GetComponent<StateMachine>())
            machine->onStateEntered.Connect([counter = &impl_->stateChanges](StateMachine*, const std::string&) { ++*counter; });
    }
    run.Step();  // the driver's start: schedules and listeners are registered
    Impl* impl = impl_.get();
    // Installed after both set-up steps, which keeps loading and starting out of the phase counts.
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
        run.Frames().AddPhaseHook(static_cast<FramePhase>(p), [impl, p] {
            // A lastCount of zero means no hook has run yet, so the first call only sets the
            // starting point. Later, whatever the caller allocates between two steps is charged to
            // phase 0.
            std::uint64_t now = AllocationCount();
            // The first phase's count starts at the last hook of the frame before.
            if (impl->lastCount != 0) impl->phaseAllocations[static_cast<size_t>(p)] += now - impl->lastCount;
            impl->lastCount = AllocationCount();
        });
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
BusyLevel::~BusyLevel() = default;

RunContext& BusyLevel::Run() { return *impl_->run; }

size_t BusyLevel::ObjectCount() const { return impl_->run->Objects().ObjectCount(); }

std::uint64_t BusyLevel::MachineStateChanges() const { return impl_->stateChanges; }

// These are running totals in the live vector; for a stretch of frames, copy it first and
// subtract.
const std::vector<std::uint64_t>& BusyLevel::PhaseAllocations() const { return impl_->phaseAllocations; }

FrameworkShare BusyLevel::Step() {
    impl_->measure.share = {};
    impl_->run->Step();
    return impl_->measure.share;
}

}  // namespace escape::bench
