/*
 * Builds one director per run and drives the framework through it. The startup hook calls
 * Initialize, which constructs the host object and then runs _init for the configuration,
 * services, canvas and launch class. From then on control arrives two ways: the host component's
 * late update calls FrameWork, and the scene signal calls _onActiveSceneChanged, which applies the
 * camera size worked out during _init. The director and both events live in a per-run slot, while
 * UI and audio are looked up at each use and skipped when no implementation is registered.
 */
#include "game/core/rz_director.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "game/core/irz_director_services.h"
#include "game/core/rz_event_manager.h"
#include "game/core/rz_run_services.h"
#include "game/core/rz_schedule.h"

namespace escape {

namespace {
// The run's director and its two multicast events.
struct DirectorSlot {
    std::unique_ptr<RZDirector> director;
    RZDirector::SceneIsReadyHandle sceneIsReady;
    RZDirector::EscapeButtonHandle escapeButton;
};
DirectorSlot& Slot() { return RunContext::Current().Service<DirectorSlot>(); }

IRZDirectorUi* Ui() { return RZRunServices::Find<IRZDirectorUi>(RunContext::Current()); }
IRZDirectorAudio* Audio() { return RZRunServices::Find<IRZDirectorAudio>(RunContext::Current()); }
}  // namespace

// --- Registration and per-run access ------------------------------------------------

void RZDirector::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCoreTypes();
        RZEngineConfig::RegisterClass();
        auto& registry = ClassRegistry::Global();
        registry.Register<RZDirectorGo>("RZDirectorGo");
    });
}

// Also null when no run is current, and while the constructor is still executing, because the slot
// is filled only afterwards.
RZDirector* RZDirector::SP() {
    RunContext* run = RunContext::CurrentOrNull();
    return run ? Slot().director.get() : nullptr;
}

// Both signals sit in the slot beside the director, not inside it, so code can subscribe before
// the director exists.
RZDirector::SceneIsReadyHandle& RZDirector::SceneIsReadyMethod() { return Slot().sceneIsReady; }
RZDirector::EscapeButtonHandle& RZDirector::EscapeButtonMethod() { return Slot().escapeButton; }

void RZDirector::InstallStartupHook(RunContext& run) {
    RegisterTypes();
    run.Frames().AddStartupHook([] { Initialize(); });
}

void RZDirector::Initialize() {
    DirectorSlot& slot = Slot();
    if (slot.director) return;  // once per run
    // The slot is filled before _init runs, so the launch class and anything else called from
    // there can already reach the director through SP().
    slot.director = std::make_unique<RZDirector>();
    slot.director->_init();
}

// --- Construction and start-up --------------------------------------------------------

RZDirector::RZDirector() {
    RegisterTypes();
    RunContext& run = RunContext::Current();
    SceneObject* host = run.CreateObject("RZDirectorGo");
    auto* root = host->AddComponent<RZDirectorGo>();
    root->m_Director = this;
    // After every other component's "after each frame's updates" call.
    root->SetExecutionOrder(INT_MAX);
    m_Root = root;
    if (IRZDirectorUi* ui = Ui()) m_RZInputModule = ui->AddInputModule(*host);
    host->SetHidden(true);
    run.Objects().DontDestroyOnLoad(host);
}

RZDirector::~RZDirector() {
    // Zero means _init threw before connecting, so there is nothing to undo. Otherwise the
    // connection must go, since its lambda holds this pointer; the run may already be gone by
    // then, hence the null check.
    if (m_sceneConnection == 0) return;
    if (RunContext* run = RunContext::CurrentOrNull()) run->Scenes().activeSceneChanged.Disconnect(m_sceneConnection);
}

void RZDirector::_init() {
    RunContext& run = RunContext::Current();
    // Loaded first because the adaptation, the scene callback and the launch class all read it.
    // The scene callback dereferences it unchecked, which holds because the signal is connected
    // only after this test.
    m_EngineConfig = run.GetResources().Load<RZEngineConfig>(RZEngineConfig::RZEngineConfigFileName);
    if (!m_EngineConfig) throw RZStartupError(kNoEngineConfigMessage);

    RZEventManager::SP();
    RZSchedule::SP();
    if (IRZDirectorAudio* audio = Audio()) audio->CreateAudioManager(*m_Root->Owner());

    m_sceneConnection = run.Scenes().activeSceneChanged.Connect(
        [this](const SceneInfo& cur, const SceneInfo& next) { _onActiveSceneChanged(cur, next); });
    // The scale and camera size must be known before the canvas is built, since InitCanvas
    // receives this director and can read them.
    _calculateScreenAdaptation();
    _createUICanvas();

    // Comes last so that StartUp finds the services, the scene connection and the canvas step
    // already done.
    m_Launch = RZLaunchRegistry::Create(m_EngineConfig->AssemblyName(), m_EngineConfig->LaunchClassName());
    if (!m_Launch) throw RZStartupError(kNoLaunchClassMessage);
    m_Launch->StartUp();
}

void RZDirector::_calculateScreenAdaptation() {
    const Screen& screen = RunContext::Current().GetScreen();
    CalculateScreenAdaptation(screen.width, screen.height);
}

void RZDirector::CalculateScreenAdaptation(int w, int h) {
    const Vec2 reference = m_EngineConfig ? m_EngineConfig->ReferenceResolution() : Vec2(640, 1136);
    const ScreenAdaptationEnum mode =
        m_EngineConfig ? m_EngineConfig->GetScreenAdaptationEnum() : ScreenAdaptationEnum::FixHeight;
    // Single precision throughout, as the figures are specified.
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float RX = reference.x, RY = reference.y;
    const float A = H / W;
    bool matchHeight = mode == ScreenAdaptationEnum::FixWidth ? (RX / A > RY) : (RY / A >= RX);
    float visibleHeight;
    if (matchHeight) {
        m_MatchWidthOrHeight = 1;
        m_UIScale = RY / H;
        visibleHeight = RY;
    } else {
        m_MatchWidthOrHeight = 0;
        m_UIScale = RX / W;
        visibleHeight = A * RX;
    }
    m_CameraSize = visibleHeight / 200.0f;
}

void RZDirector::_createUICanvas() {
    SceneObject* canvas = InstantiateTemplate("RZUICanvas");
    if (!canvas) {
        Log::Error("RZDirector: the object template \"RZUICanvas\" could not be instantiated; there is no UI canvas");
        return;
    }
    m_UICanvasObject = canvas;
    RunContext::Current().Objects().DontDestroyOnLoad(canvas);
    if (IRZDirectorUi* ui = Ui()) m_RZUICanvas = ui->InitCanvas(*canvas, *this);
}

// Records the scene and prepares its camera before raising the ready signal, so subscribers see
// the new CurScene and MainCamera. The signal is raised even when the scene has no camera.
void RZDirector::_onActiveSceneChanged(const SceneInfo&, const SceneInfo& next) {
    m_curScene = next;
    RunContext& run = RunContext::Current();
    SceneObject* cameraObject = run.Objects().FindWithTag("MainCamera");
    Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    IRZDirectorUi* ui = Ui();
    if (!camera) {
        // A scene without a main camera is drawn by no camera of ours; the
        // canvas is left without one until a scene that has it.
        Log::Warning("RZDirector: the scene \"" + next.name + "\" has no object tagged MainCamera with a camera");
        m_MainCamera.Reset();
    } else {
        // The query first keeps a camera that already has a ray caster from getting a second one.
        if (ui && m_EngineConfig->UseEventSystem() && !ui->HasRaycaster(*cameraObject))
            ui->AddRaycaster(*cameraObject, kRaycastIntersections);
        m_MainCamera = camera;
        camera->orthographic = true;
        camera->orthographicSize = m_CameraSize;
    }
    // Passes null when the scene has no camera, which detaches the canvas from the previous
    // scene's one.
    if (ui && m_RZUICanvas) ui->SetCanvasCamera(camera);
    if (camera) {
        // The far distance is counted from the camera's own z: with the default 1000 and a z of
        // -10 the plane lies 1010 away.
        camera->farClipPlane = m_EngineConfig->CameraFar() - m_EngineConfig->CameraPosZ();
        Transform* t = camera->GetTransform();
        Vec3 p = t->Position();
        t->SetPosition(Vec3(p.x, p.y, m_EngineConfig->CameraPosZ()));
    }
    SceneIsReadyMethod()();
}

// --- Scenes and routines -----------------------------------------------------------------

bool RZDirector::LoadScene(std::string_view sceneName) { return RunContext::Current().Scenes().LoadScene(sceneName); }

// Routines run on the host component, which persists across scene loads. If the host is gone, the
// caller gets an empty handle and the routine is not started.
RoutineHandle RZDirector::StartCoroutine(Routine routine, std::string_view name) {
    RZDirectorGo* root = m_Root.Get();
    return root ? root->StartRoutine(std::move(routine), name) : RoutineHandle{};
}

void RZDirector::StopCoroutine(const RoutineHandle& routine) {
    if (RZDirectorGo* root = m_Root.Get()) root->StopRoutine(routine);
}

void RZDirector::StopCoroutine(std::string_view mathodName) {
    if (RZDirectorGo* root = m_Root.Get()) root->StopRoutine(mathodName);
}

// --- The host component ----------------------------------------------------------------------

void RZDirector::FrameWork() {
    RunContext& run = RunContext::Current();
    // The removal pass precedes the scheduler, so event handlers removed by scheduled work stay
    // marked, and uncalled, until the next frame's pass.
    RZEventManager::SP().Update();
    RZSchedule::SP().Update(run.GetTime().deltaTime);
    if (IRZDirectorAudio* audio = Audio()) audio->UpdateAudioManager();
    if (run.GetInput().GetKeyDown(Key::Escape)) {
        EscapeButtonHandle& escape = EscapeButtonMethod();
        if (!escape.Empty()) escape();
    }
}

void RZDirector::RZDirectorGo::OnLateUpdate() {
    if (m_Director) m_Director->FrameWork();
}

// Raises an event only when focus and pause agree. A pause reported while the application still
// has focus, for example, raises nothing.
void RZDirector::RZDirectorGo::OnApplicationPause(bool pause) {
    bool focused = RunContext::Current().App().isFocused;
    if (focused && !pause) {
        RZEventManager::SP().ExecuteEvent(Application_EnterForeground);
    } else if (!focused && pause) {
        RZEventManager::SP().ExecuteEvent(Application_EnterBackground);
    }
}

// Quitting raises the same event as going to the background, so work subscribed there also runs on
// exit.
void RZDirector::RZDirectorGo::OnApplicationQuit() { RZEventManager::SP().ExecuteEvent(Application_EnterBackground); }

}  // namespace escape
