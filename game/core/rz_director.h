#pragma once
// The director: the root of the framework. Its start-up hook (installed with
// InstallStartupHook, run by the engine before the first scene) creates the
// hidden, persistent host object "RZDirectorGo", loads "RZEngineConfig",
// creates the event bus, the scheduler and the audio manager, works out the
// screen adaptation, creates the UI canvas from the "RZUICanvas" template and
// starts the launch class. Its host component runs last in every frame and
// does all of the framework's per-frame work; every scene that becomes active
// gets its main camera prepared.
//
// The two start-up failures are thrown as RZStartupError with their fixed
// messages; the director does not catch them (the application reports them).
//
// The layers above take part through the implementations registered in the
// run (see irz_director_services.h): IRZDirectorUi from game/ui for the input
// module, the canvas, its camera and the 2D ray caster on each scene's main
// camera; IRZDirectorAudio from game/audio for the audio manager.
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/camera.h"
#include "engine/core/component.h"
#include "engine/core/core_fwd.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "game/core/rz_engine_config.h"
#include "game/core/rz_launch_app.h"

namespace escape {

class RZInputModule;
class RZUICanvas;

// A start-up failure of the director (the engine reports it and stops).
class RZStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RZDirector {
public:
    static constexpr const char* Application_EnterBackground = "Application_EnterBackground";
    static constexpr const char* Application_EnterForeground = "Application_EnterForeground";
    static constexpr const char* kNoEngineConfigMessage = "Resources文件夹下没有引擎配置文件!";
    static constexpr const char* kNoLaunchClassMessage = "你没有设置游戏启动类!";
    static constexpr int kRaycastIntersections = 32;

    // The host component: the framework's per-frame work, after every other
    // component's "after each frame's updates" call.
    class RZDirectorGo : public Component {
    public:
        RZDirector* m_Director = nullptr;
        void OnLateUpdate() override;
        void OnApplicationPause(bool pause) override;
        void OnApplicationQuit() override;
    };

    // The run's director, or nullptr before the start-up hook ran.
    static RZDirector* SP();
    // Runs the director's start-up once before the first scene of `run`.
    static void InstallStartupHook(RunContext& run);
    // Registers the framework core's classes (idempotent).
    static void RegisterTypes();

    using SceneIsReadyHandle = Signal<>;
    using EscapeButtonHandle = Signal<>;
    // Per-run multicast events: subscribers are called in the order they subscribed.
    static SceneIsReadyHandle& SceneIsReadyMethod();
    static EscapeButtonHandle& EscapeButtonMethod();

    RZDirector();
    ~RZDirector();
    RZDirector(const RZDirector&) = delete;
    RZDirector& operator=(const RZDirector&) = delete;

    bool LoadScene(std::string_view sceneName);
    RoutineHandle StartCoroutine(Routine routine, std::string_view name = {});
    void StopCoroutine(const RoutineHandle& routine);
    void StopCoroutine(std::string_view mathodName);

    const RZEngineConfig* EngineConfig() const { return m_EngineConfig.get(); }
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    const SceneInfo& CurScene() const { return m_curScene; }
    float UIScale() const { return m_UIScale; }
    float CameraSize() const { return m_CameraSize; }
    Camera* MainCamera() const { return m_MainCamera.Get(); }
    RZDirectorGo* Root() const { return m_Root.Get(); }
    // Typed reads of the UI layer's components (their types are completed there).
    template <class T = ::escape::RZInputModule>
    T* RZInputModule() const {
        return dynamic_cast<T*>(m_RZInputModule.Get());
    }
    template <class T = ::escape::RZUICanvas>
    T* RZUICanvas() const {
        return dynamic_cast<T*>(m_RZUICanvas.Get());
    }
    Component* InputModuleComponent() const { return m_RZInputModule.Get(); }
    Component* UICanvasComponent() const { return m_RZUICanvas.Get(); }
    SceneObject* UICanvasObject() const { return m_UICanvasObject.Get(); }

    // The screen adaptation for a screen of w x h pixels (stores the results).
    void CalculateScreenAdaptation(int w, int h);

private:
    static void Initialize();
    void _init();
    void _calculateScreenAdaptation();
    void _createUICanvas();
    void _onActiveSceneChanged(const SceneInfo& cur, const SceneInfo& next);
    void FrameWork();

    Ref<RZDirectorGo> m_Root;
    Ref<Camera> m_MainCamera;
    std::shared_ptr<RZEngineConfig> m_EngineConfig;
    float m_MatchWidthOrHeight = 0;
    float m_CameraSize = 0;
    float m_UIScale = 1;
    SceneInfo m_curScene;
    Ref<Component> m_RZInputModule;
    Ref<Component> m_RZUICanvas;
    Ref<SceneObject> m_UICanvasObject;
    std::unique_ptr<RZLaunchApp> m_Launch;
    uint64_t m_sceneConnection = 0;
};

}  // namespace escape
