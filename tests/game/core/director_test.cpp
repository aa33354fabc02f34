#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "game/core/irz_director_services.h"
#include "game/core/rz_director.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_run_services.h"
#include "game/core/rz_schedule.h"
#include "tests/support/temp_folder.h"

using namespace escape;

namespace {

// A global, because the launch object is created through the registry and the tests never hold it.
// It has to be reset before a test that counts.
int g_startUps = 0;
// Its expectations run inside Start, so a service missing at this point fails the test that is
// booting.
struct TestLaunch : RZLaunchApp {
    void StartUp() override {
        ++g_startUps;
        // The services exist by the time the game starts.
        EXPECT_NE(RunContext::Current().FindService<RZEventManager>(), nullptr);
        EXPECT_NE(RunContext::Current().FindService<RZSchedule>(), nullptr);
    }
};
// Can be registered like a launch class but does not derive from RZLaunchApp, which is what the
// wrong-class case needs.
struct NotALaunchClass {};

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // An output stream does not create folders, so the parents are made first. The temporary
    // stream below closes at the end of its statement, leaving the file complete before a run
    // reads it.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The depth of -50 and the size of 1 differ from what the director sets, so a camera it left alone
// would be noticed.
const char* kRoomScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [3, 4, -50], "components": [{"class": "Camera", "orthographicSize": 1}]},
  {"name": "Table"}
]})";
// The limit of 7 differs from the 32 the director asks for, so an overwritten or added caster
// would show.
const char* kRaycasterScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "components": [{"class": "Camera"}, {"class": "TestCaster", "m_MaxRayIntersections": 7}]}
]})";
const char* kNoCameraScene = R"({"objects": [{"name": "Only"}]})";

// What the UI and audio layers' implementations give the director, as this layer's tests see it.
struct TestCaster : Component {
    int m_MaxRayIntersections = 0;
};
struct TestInputModule : Component {};
struct TestCanvas : Component {};

using Calls = std::vector<std::string>;
// Gives a missing camera a readable name, so that taking the camera away also leaves an entry in
// the log.
std::string NameOf(const Camera* camera) { return camera ? camera->Owner()->Name() : "none"; }

// Records what the director asks of the UI side into a log that outlives the run.
class RecordingUi : public IRZDirectorUi {
public:
    // Keeps a reference, so the log must outlive the run and must not move while the run exists.
    explicit RecordingUi(Calls& calls) : calls_(calls) {}
    Component* AddInputModule(SceneObject& host) override {
        calls_.push_back("input module on " + host.Name());
        return host.AddComponent<TestInputModule>();
    }
    Component* InitCanvas(SceneObject& canvasObject, const RZDirector& director) override {
        // The suffix appears only if the director already has its configuration, which turns the
        // order of these two steps into something the log can show.
        calls_.push_back("canvas " + canvasObject.Name() + (director.EngineConfig() ? " after the configuration" : ""));
        return canvasObject.AddComponent<TestCanvas>();
    }
    void SetCanvasCamera(Camera* camera) override { calls_.push_back("canvas camera " + NameOf(camera)); }
    // Leaves no entry in the log, so the expected lists hold requests for changes and not this
    // question.
    bool HasRaycaster(const SceneObject& cameraObject) const override {
        return cameraObject.GetComponent<TestCaster>() != nullptr;
    }
    void AddRaycaster(SceneObject& cameraObject, int maxIntersections) override {
        calls_.push_back("caster on " + cameraObject.Name() + " " + std::to_string(maxIntersections));
        cameraObject.AddComponent<TestCaster>()->m_MaxRayIntersections = maxIntersections;
    }

private:
    Calls& calls_;
};

class RecordingAudio : public IRZDirectorAudio {
public:
    explicit RecordingAudio(Calls& calls) : calls_(calls) {}
    void CreateAudioManager(SceneObject& host) override { calls_.push_back("audio manager on " + host.Name()); }
    void UpdateAudioManager() override { calls_.push_back("audio"); }

private:
    Calls& calls_;
};

// A folder of assets for one test: engine configuration, canvas template, scenes.
struct DirectorFixture : ::testing::Test {
    escape::testing::TempFolder folder{"escape-director"};
    std::filesystem::path dir = folder.Path();

    void SetUp() override {
        RZDirector::RegisterTypes();
        // Binding the field lets a scene file set it by name; the 7 in the Raycaster scene arrives
        // this way.
        ClassRegistry::Global().Register<TestCaster>("TestCaster").Field("m_MaxRayIntersections",
                                                                          &TestCaster::m_MaxRayIntersections);
        RZLaunchRegistry::Register<TestLaunch>("TestModule", "TestLaunch");
        RZLaunchRegistry::Register<NotALaunchClass>("TestModule", "NotALaunchClass");
        g_startUps = 0;
        WriteConfig("");
        WriteText(dir / "Resources/RZUICanvas.json", R"({"root": {"name": "RZUICanvas", "rect": {}}})");
        WriteText(dir / "Scenes/Room.json", kRoomScene);
        WriteText(dir / "Scenes/Raycaster.json", kRaycasterScene);
        WriteText(dir / "Scenes/NoCamera.json", kNoCameraScene);
    }
    // The configuration asset with the test launch class and extra fields.
    void WriteConfig(const std::string& extra, const std::string& launch = "TestLaunch") {
        // The extra text goes straight after the launch class's closing quote, so it must be empty
        // or begin with a comma, as in , "m_CameraFar": 90. The raw string ends with an opening
        // quote, which the escaped one on the next line closes.
        WriteText(dir / "Resources/RZEngineConfig.json", R"({"m_AssemblyName": "TestModule", "m_LaunchClassName": ")" +
                                                             launch + "\"" + extra + "}");
    }
    RunOptions Options(int w = 1080, int h = 1920) {
        RunOptions o;
        o.assetsDir = dir;
        o.dataDir = dir / "data";
        o.screenWidth = w;
        o.screenHeight = h;
        return o;
    }
    // Gives the run the recording UI side (and its log).
    static void ProvideUi(escape::RunContext& context, Calls& calls) {
        // The run gets the recorder while the log stays with the test. Call this before Boot,
        // since the director asks for its UI side as it starts.
        RZRunServices::Provide<IRZDirectorUi>(context, std::make_shared<RecordingUi>(calls));
    }
    // The step is part of booting: the scene is announced there and not in Start, so a test that
    // wants to hear the first announcement connects between the two and does not use this helper.
    // The assertion leaves only this function; the calling test goes on.
    static void Boot(escape::RunContext& context, const std::string& scene = "Room") {
        RZDirector::InstallStartupHook(context);
        ASSERT_TRUE(context.Start(scene));
        context.Step();
    }
};

TEST_F(DirectorFixture, ScreenAdaptationFigures) {
    struct Case {
        int w, h;
        int mode;
        // With match 0 the scale is 640 / w, with match 1 it is 1136 / h, and the camera size is h
        // * scale / 200. For 1080x1920 that is 640 / 1080 = 0.59259 and 1920 * 0.59259 / 200 =
        // 5.68889; for 1536x2048 in mode 0 it is 1136 / 2048 = 0.55469 and 5.68.
        float match, uiScale, cameraSize;
    };
    // Mode 0 picks the height once w * 1136 / h reaches 640: 1536x2048 gives 852 and matches the
    // height, 1080x1920 gives 639 and matches the width. The mode 1 rows stay with the width; the
    // widest, 2048x1536, gives 2048 * 640 / 1536 = 853.33, still below 1136.
    const Case cases[] = {
        {1080, 1920, 0, 0, 0.59259f, 5.68889f},   // RY / A = 639 < 640: width
        {1536, 2048, 0, 1, 0.55469f, 5.68f},
        {1536, 2048, 1, 0, 0.41667f, 4.26667f},
        {640, 1136, 0, 1, 1.0f, 5.68f},           // the reference shape counts as enough for the height
        {640, 1136, 1, 0, 1.0f, 5.68f},
        {2048, 1536, 1, 0, 0.3125f, 2.4f},        // RX / A = 853.33 is not greater than 1136
    };
    for (const Case& c : cases) {
        // Written before the run is made, because the configuration is read during Start.
        WriteConfig(", \"m_ScreenAdaptationEnum\": " + std::to_string(c.mode));
        escape::RunContext context(Options(c.w, c.h));
        Boot(context);
        RZDirector* d = RZDirector::SP();
        ASSERT_NE(d, nullptr);
        std::string where = std::to_string(c.w) + "x" + std::to_string(c.h) + " mode " + std::to_string(c.mode);
        // Compared exactly because it is 0 or 1 in these rows; the other figures are rounded to
        // five decimals and need the tolerance.
        EXPECT_EQ(d->MatchWidthOrHeight(), c.match) << where;
        EXPECT_NEAR(d->UIScale(), c.uiScale, 1e-5) << where;
        EXPECT_NEAR(d->CameraSize(), c.cameraSize, 1e-5) << where;
        EXPECT_NEAR(d->MainCamera()->orthographicSize, c.cameraSize, 1e-5) << where;
    }
}

TEST_F(DirectorFixture, BootCreatesTheHostAndPreparesTheMainCamera) {
    Calls ui;
    escape::RunContext context(Options());
    ProvideUi(context, ui);
    Boot(context);
    RZDirector* d = RZDirector::SP();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(g_startUps, 1);

    SceneObject* host = d->Root()->Owner();
    EXPECT_EQ(host->Name(), "RZDirectorGo");
    EXPECT_TRUE(host->Hidden());
    EXPECT_EQ(host->Scene(), kPersistentScene);
    // The highest order there is, so no component can be given a later one.
    EXPECT_EQ(d->Root()->ExecutionOrder(), INT_MAX);
    EXPECT_EQ(d->Root()->m_Director, d);
    ASSERT_NE(d->UICanvasObject(), nullptr);
    EXPECT_EQ(d->UICanvasObject()->Scene(), kPersistentScene);
    EXPECT_EQ(d->CurScene().name, "Room");

    Camera* camera = d->MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Owner()->Name(), "Cam");
    EXPECT_TRUE(camera->orthographic);
    // The far plane is ten more than m_CameraFar: a configured 90 gives 100 in a later test. The
    // field is left out here, so 1010 comes from its default.
    EXPECT_FLOAT_EQ(camera->farClipPlane, 1010);
    // x and y stay as the scene has them; only the depth moves, from -50 to -10.
    EXPECT_EQ(camera->GetTransform()->Position(), Vec3(3, 4, -10));

    // The next scene gets its own camera prepared; the host and canvas survive.
    uint64_t first = camera->InstanceId();
    d->LoadScene("Room");
    context.Step();
    ASSERT_NE(d->MainCamera(), nullptr);
    // Compares ids and not addresses, since a new camera may be placed where the destroyed one
    // was.
    EXPECT_NE(d->MainCamera()->InstanceId(), first);
    EXPECT_EQ(d->MainCamera()->GetTransform()->Position(), Vec3(3, 4, -10));
    EXPECT_EQ(d->Root()->Owner(), host);
    EXPECT_NE(d->UICanvasObject(), nullptr);
    // Loading another scene prepares a camera again but does not start the game again.
    EXPECT_EQ(g_startUps, 1);
    EXPECT_EQ(d->MainCamera()->Owner()->GetComponent<TestCaster>()->m_MaxRayIntersections, 32);
}

TEST_F(DirectorFixture, DirectorAsksTheRunsUiAndAudioInTheirOrder) {
    Calls calls;
    escape::RunContext context(Options());
    ProvideUi(context, calls);
    RZRunServices::Provide<IRZDirectorAudio>(context, std::make_shared<RecordingAudio>(calls));
    Boot(context);
    // The single "audio" at the end comes from the one step in Boot; Start creates the audio
    // manager without updating it.
    EXPECT_EQ(calls, (Calls{"input module on RZDirectorGo", "audio manager on RZDirectorGo",
                            "canvas RZUICanvas after the configuration", "caster on Cam 32", "canvas camera Cam",
                            "audio"}));
    RZDirector* d = RZDirector::SP();
    ASSERT_NE(d->InputModuleComponent(), nullptr);
    EXPECT_EQ(d->InputModuleComponent()->Owner(), d->Root()->Owner());
    // The director must hand back the very component that its UI side added to the host.
    EXPECT_NE(dynamic_cast<TestInputModule*>(d->InputModuleComponent()), nullptr);
    ASSERT_NE(d->UICanvasComponent(), nullptr);
    EXPECT_EQ(d->UICanvasComponent()->Owner(), d->UICanvasObject());

    // A scene without a main camera takes the canvas's camera away; every frame updates the audio.
    calls.clear();
    d->LoadScene("NoCamera");
    context.Step();
    // With no camera there is nothing to put a caster on, so just the canvas and the audio hear of
    // this change.
    EXPECT_EQ(calls, (Calls{"canvas camera none", "audio"}));
}

// Each run holds what it was given: a run given nothing boots on the engine
// alone, even between two runs that were given their own.
TEST_F(DirectorFixture, RunsKeepTheirOwnRegistrations) {
    struct RunCase {
        const char* what;
        bool provide;
    };
    const RunCase runs[] = {{"first, given its UI", true}, {"second, given nothing", false}, {"third, given its UI", true}};
    // Sized before the loop because each recorder refers to its own element; growing the vector
    // later would leave those references dangling.
    std::vector<Calls> logs(std::size(runs));
    for (size_t i = 0; i < std::size(runs); ++i) {
        escape::RunContext context(Options());
        EXPECT_EQ(RZRunServices::Find<IRZDirectorUi>(context), nullptr) << runs[i].what;
        if (runs[i].provide) ProvideUi(context, logs[i]);
        Boot(context);
        RZDirector* d = RZDirector::SP();
        EXPECT_EQ(d->InputModuleComponent() != nullptr, runs[i].provide) << runs[i].what;
        EXPECT_EQ(d->UICanvasComponent() != nullptr, runs[i].provide) << runs[i].what;
        EXPECT_EQ(d->MainCamera()->Owner()->GetComponent<TestCaster>() != nullptr, runs[i].provide) << runs[i].what;
        // Looks back at the logs of finished runs. A run with a UI leaves four entries: input
        // module, canvas, caster and canvas camera. No audio service is given here, so there is no
        // fifth, and a higher count would mean a later run used an earlier recorder.
        for (size_t j = 0; j < i; ++j) EXPECT_EQ(logs[j].size(), runs[j].provide ? 4u : 0u) << "run " << j << " heard of run " << i;
    }
    // The third run behaves like the first, so the bare run between them left nothing behind.
    EXPECT_EQ(logs[2], logs[0]);
}

TEST_F(DirectorFixture, ExistingRaycasterKeepsItsLimitAndTheSettingCanTurnItOff) {
    Calls ui;
    {
        escape::RunContext context(Options());
        ProvideUi(context, ui);
        Boot(context, "Raycaster");
        auto casters = RZDirector::SP()->MainCamera()->Owner()->GetComponents<TestCaster>();
        // HasRaycaster answers yes for this camera, so none is added; a second one would make the
        // size 2.
        ASSERT_EQ(casters.size(), 1u);
        EXPECT_EQ(casters[0]->m_MaxRayIntersections, 7);
    }
    // The first run has ended by now, so the new settings can only affect the second.
    WriteConfig(", \"m_UseEventSystem\": false, \"m_CameraFar\": 90");
    escape::RunContext context(Options());
    ProvideUi(context, ui);
    Boot(context);
    Camera* camera = RZDirector::SP()->MainCamera();
    EXPECT_EQ(camera->Owner()->GetComponent<TestCaster>(), nullptr);
    // The configured 90 plus the ten that lie between the camera's depth of -10 and zero.
    EXPECT_FLOAT_EQ(camera->farClipPlane, 100);
    // The log is shared by both runs, so this shows that neither asked for a caster: one camera
    // had its own, the other run had casters turned off.
    for (const std::string& call : ui) EXPECT_EQ(call.find("caster"), std::string::npos) << call;
}

TEST_F(DirectorFixture, SceneIsReadySubscribersRunInOrderAfterEachSceneChange) {
    escape::RunContext context(Options());
    std::vector<std::string> calls;
    RZDirector::InstallStartupHook(context);
    // Starting without a named scene lets both subscribers connect before Room is loaded, the one
    // change they are expected to hear.
    context.Start("");
    RZDirector::SceneIsReadyMethod().Connect([&] {
        // The 1 shows that the main camera is already in place when subscribers are called, so
        // they may use it.
        calls.push_back("first:" + std::to_string(RZDirector::SP()->MainCamera() != nullptr));
    });
    RZDirector::SceneIsReadyMethod().Connect([&] { calls.push_back("second"); });
    RZDirector::SP()->LoadScene("Room");
    context.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "second"}));
}

TEST_F(DirectorFixture, SceneWithoutMainCameraIsReportedAndStillAnnounced) {
    escape::RunContext context(Options());
    // Has to exist before the run logs anything about the scene. The test looks for the scene's
    // name in the log and does not fix the wording.
    LogCapture capture;
    int ready = 0;
    RZDirector::InstallStartupHook(context);
    context.Start("NoCamera");
    RZDirector::SceneIsReadyMethod().Connect([&] { ++ready; });
    context.Step();
    EXPECT_EQ(RZDirector::SP()->MainCamera(), nullptr);
    EXPECT_TRUE(capture.Contains("NoCamera"));
    EXPECT_EQ(ready, 1);
}

TEST_F(DirectorFixture, MissingConfigurationStopsBeforeAnyService) {
    std::filesystem::remove(dir / "Resources/RZEngineConfig.json");
    escape::RunContext context(Options());
    RZDirector::InstallStartupHook(context);
    try {
        context.Start("Room");
        // Reached only if Start did not throw; it fails the test and returns at once.
        FAIL() << "start-up went on without a configuration";
    } catch (const RZStartupError& e) {
        // The text says that the Resources folder holds no engine configuration file, and it is
        // compared byte for byte, so rewording the message means changing this line too.
        EXPECT_STREQ(e.what(), "Resources文件夹下没有引擎配置文件!");
    }
    EXPECT_EQ(context.FindService<RZEventManager>(), nullptr);
    EXPECT_EQ(context.FindService<RZSchedule>(), nullptr);
    EXPECT_EQ(g_startUps, 0);
}

TEST_F(DirectorFixture, MissingOrWrongLaunchClassStopsAfterTheServices) {
    // One name is not registered and another belongs to a class that is no RZLaunchApp; both end
    // in the same error, which says that no launch class was set.
    for (const char* launch : {"NoSuchClass", "NotALaunchClass", ""}) {
        WriteConfig("", launch);
        escape::RunContext context(Options());
        RZDirector::InstallStartupHook(context);
        try {
            context.Start("Room");
            FAIL() << "start-up went on with the launch class \"" << launch << "\"";
        } catch (const RZStartupError& e) {
            EXPECT_STREQ(e.what(), "你没有设置游戏启动类!") << launch;
        }
        EXPECT_NE(context.FindService<RZEventManager>(), nullptr) << launch;
        EXPECT_NE(context.FindService<RZSchedule>(), nullptr) << launch;
        // The exception does not take the director away. Services, canvas and screen figures are
        // made before the launch class is looked up, so they can still be checked afterwards.
        ASSERT_NE(RZDirector::SP(), nullptr);
        EXPECT_NE(RZDirector::SP()->UICanvasObject(), nullptr) << launch;
        EXPECT_GT(RZDirector::SP()->UIScale(), 0) << launch;
    }
    EXPECT_EQ(g_startUps, 0);
}

// Records the order of the frame's late work.
struct LateRecorder : Component {
    std::vector<std::string>* log = nullptr;
    void OnUpdate() override {
        // Removed now, so the bus's removal pass of this frame drops the key.
        RZEventManager::SP().RemoveAllEvent(this);
    }
    void OnLateUpdate() override { log->push_back("component late update"); }
    void Tick(float) {
        // HasTarget tells whether the bus still knows this object. The longer text is logged if
        // the schedule runs while its key is still there, and it would not match the expected
        // list.
        log->push_back(RZEventManager::SP().HasTarget(this) ? "schedule before bus update" : "schedule");
    }
    // Does nothing; the bus needs a handler to register before this object can be a target.
    void OnEvent(const std::string&, RZArgs) {}
};

TEST_F(DirectorFixture, HostDoesTheFrameworkWorkLastInTheOrderGiven) {
    std::vector<std::string> log;
    escape::RunContext context(Options());
    RZRunServices::Provide<IRZDirectorAudio>(context, std::make_shared<RecordingAudio>(log));
    Boot(context);
    // Created after the host, with a high order of its own: the host still runs last.
    auto* recorder = context.CreateObject("Recorder")->AddComponent<LateRecorder>();
    // Far above an ordinary order but still below the host's INT_MAX.
    recorder->SetExecutionOrder(1000000);
    recorder->log = &log;
    RZEventManager::SP().AddEvent<&LateRecorder::OnEvent>("X", recorder);
    RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&LateRecorder::Tick>(recorder), recorder, false);
    // One step for the recorder to start, so that the next one is a full frame to compare.
    context.Step();  // the recorder starts
    context.Step();
    ASSERT_GE(log.size(), 3u);
    // Just the last three entries are compared, because Boot and the first step have logged
    // "audio" too. The size check above keeps end() - 3 inside the vector.
    std::vector<std::string> lastFrame(log.end() - 3, log.end());
    EXPECT_EQ(lastFrame, (std::vector<std::string>{"component late update", "schedule", "audio"}));
}

TEST_F(DirectorFixture, SchedulerGetsTheScaledFrameTime) {
    escape::RunContext context(Options());
    Boot(context);
    struct Probe {
        // A negative start value tells a Tick that was not called apart from one that got a time
        // of zero.
        float last = -1;
        void Tick(float dlt) { last = dlt; }
    } probe;
    RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&Probe::Tick>(&probe), &probe, false);
    context.GetTime().timeScale = 0.5f;
    context.Step(0.1);
    // 0.1 s of step at a time scale of 0.5 is 0.05 s.
    EXPECT_FLOAT_EQ(probe.last, 0.05f);
}

TEST_F(DirectorFixture, PauseResumeAndQuitBecomeApplicationEvents) {
    struct Case {
        bool focused, pause;
        const char* expected;  // nullptr: no event
    };
    // An event needs both values to agree: resumed with focus means foreground, paused without
    // focus means background. The two mixed rows stay silent.
    const Case cases[] = {
        {true, false, "Application_EnterForeground"},
        {false, true, "Application_EnterBackground"},
        {true, true, nullptr},    // pause while still focused
        {false, false, nullptr},  // resume without focus
    };
    escape::RunContext context(Options());
    Boot(context);
    struct Listener {
        std::vector<std::string> tags;
        std::vector<size_t> argCounts;
        void On(const std::string& tag, RZArgs args) {
            tags.push_back(tag);
            argCounts.push_back(args.size());
        }
    } listener;
    RZEventManager::SP().AddEvent<&Listener::On>(RZDirector::Application_EnterForeground, &listener);
    RZEventManager::SP().AddEvent<&Listener::On>(RZDirector::Application_EnterBackground, &listener);
    for (const Case& c : cases) {
        listener.tags.clear();
        // Set before the notification, because the director combines the current focus with the
        // pause flag it is given.
        context.App().isFocused = c.focused;
        context.NotifyPause(c.pause);
        if (c.expected) {
            EXPECT_EQ(listener.tags, std::vector<std::string>{c.expected}) << c.focused << c.pause;
        } else {
            EXPECT_TRUE(listener.tags.empty()) << c.focused << c.pause;
        }
    }
    listener.tags.clear();
    context.NotifyQuit();
    // Quitting counts as going to the background even with no pause before it.
    EXPECT_EQ(listener.tags, std::vector<std::string>{"Application_EnterBackground"});
    EXPECT_EQ(listener.argCounts.back(), 0u);
}

TEST_F(DirectorFixture, BackButtonReachesEscapeSubscribersOnceInOrder) {
    escape::RunContext context(Options());
    Boot(context);
    context.GetInput().KeyDown(Key::Escape);
    context.Step();  // nobody listens: nothing happens
    // The key has to be released first, or the KeyDown further on would not count as a new press.
    context.GetInput().KeyUp(Key::Escape);
    context.Step();
    std::vector<int> calls;
    RZDirector::EscapeButtonMethod().Connect([&] { calls.push_back(1); });
    RZDirector::EscapeButtonMethod().Connect([&] { calls.push_back(2); });
    context.GetInput().KeyDown(Key::Escape);
    context.Step();
    context.Step();  // still held: not a new press
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(DirectorFixture, RoutinesRunOnTheHostAcrossScenes) {
    escape::RunContext context(Options());
    Boot(context);
    int ticks = 0;
    // The counter comes in as a parameter and not as a capture: parameters are copied into the
    // coroutine's frame, while captures stay in the lambda object.
    auto counter = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame{};
        }
    };
    RZDirector::SP()->StartCoroutine(counter(&ticks), "count");
    RZDirector::SP()->LoadScene("Room");
    context.Step();
    context.Step();
    // The routine runs up to its first wait as soon as it is started, which makes 1, and each of
    // the two steps resumes it once, which makes 3. The scene change in between must not end it.
    EXPECT_EQ(ticks, 3);
    // The name given at the start is the handle for stopping; the loop has no end of its own.
    RZDirector::SP()->StopCoroutine("count");
    context.Step();
    EXPECT_EQ(ticks, 3);
}

TEST_F(DirectorFixture, StartupHookRunsOncePerRun) {
    escape::RunContext context(Options());
    RZDirector::InstallStartupHook(context);
    RZDirector::InstallStartupHook(context);
    context.Start("Room");
    context.Step();
    EXPECT_EQ(g_startUps, 1);
    int hosts = 0;
    // Adds 1 for each root object with the host's name, so a second installation that also took
    // effect would give 2.
    for (SceneObject* o : context.Objects().RootObjects()) hosts += o->Name() == "RZDirectorGo";
    EXPECT_EQ(hosts, 1);
}

// The shipped sample scene, booted through the director with the shipped
// engine configuration and a launch class registered under its names.
TEST(DirectorSample, HeadlessRunOfTheSampleSceneBoots) {
    RZDirector::RegisterTypes();
    // Goes into a registry shared by the whole process, so it is removed again at the end of the
    // test.
    RZLaunchRegistry::Register<TestLaunch>("EscapeGame", "Launch");
    g_startUps = 0;
    escape::testing::TempFolder data{"escape-director-sample-data"};
    RunOptions options;
    // The assets come from a path set by the build, while the data folder is a temporary one, so
    // whatever the run saves stays out of the shipped files.
    options.assetsDir = ESCAPE_ASSETS_DIR;
    options.dataDir = data.Path();
    {
        escape::RunContext context(options);
        RZDirector::InstallStartupHook(context);
        ASSERT_TRUE(context.Start("Sample"));
        for (int i = 0; i < 10; ++i) context.Step();
        EXPECT_EQ(g_startUps, 1);
        Camera* camera = RZDirector::SP()->MainCamera();
        ASSERT_NE(camera, nullptr);
        // The same figure as for 1080x1920 in the screen table: 1920 * 640 / 1080 / 200.
        EXPECT_NEAR(camera->orthographicSize, 5.68889f, 1e-5);
        EXPECT_FLOAT_EQ(camera->GetTransform()->Position().z, -10);
        EXPECT_NE(context.Find("Room/Door/Handle"), nullptr);
        // The shipped canvas template needs the UI layer's classes, which
        // this layer does not link; the canvas itself is tested above.
    }
    // Comes after the inner scope, so the run that used the class has already ended.
    RZLaunchRegistry::Remove("EscapeGame", "Launch");
}

}  // namespace
