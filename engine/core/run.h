#pragma once
// One run of the program. The root owns the three classes that do the run's
// work and names them:
//   Objects()  every scene object and the lifecycle of its components (object_store.h),
//   Frames()   the start-up, the step and the frame's phases with their hooks (frame_runner.h),
//   Scenes()   scene loads and the active scene (scene_loader.h),
// besides the clocks, input, screen, resource store, preferences, routines and
// the per-run services of the layers above. Everything that lives "for the
// whole run" hangs off the current RunContext, so a test that makes a new
// RunContext starts fresh.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/frame_runner.h"
#include "engine/core/input.h"
#include "engine/core/object_store.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace escape {

struct RunOptions {
    std::filesystem::path assetsDir;   // holds Resources/ and Scenes/; empty: ESCAPE_ASSETS_DIR or ./assets
    std::filesystem::path dataDir;     // persistent data; empty: see useUserFolders
    std::filesystem::path configDir;   // preferences; empty: dataDir when given, else the user's config folder
    // Without a dataDir: true uses the user's data and configuration folders
    // (the game); false gives the run a fresh scratch folder of its own that is
    // removed with it, so tests never see each other's saves or preferences.
    bool useUserFolders = false;
    std::string identifier = "com.rz.escape";
    std::string language;              // language tag; empty: from the environment
    int screenWidth = 1080;
    int screenHeight = 1920;
    RuntimePlatform platform = RuntimePlatform::Headless;
    double fixedStep = 1.0 / 60.0;     // the step of Step() without an argument
};

class RunContext {
public:
    explicit RunContext(RunOptions options = {});
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    static RunContext& Current();
    static RunContext* CurrentOrNull();

    // --- What the run is made of ---
    ObjectStore& Objects() { return objects_; }
    const ObjectStore& Objects() const { return objects_; }
    FrameRunner& Frames() { return frames_; }
    const FrameRunner& Frames() const { return frames_; }
    SceneLoader& Scenes() { return scenes_; }
    const SceneLoader& Scenes() const { return scenes_; }

    const RunOptions& Options() const { return options_; }
    Time& GetTime() { return time_; }
    Input& GetInput() { return input_; }
    Screen& GetScreen() { return screen_; }
    Resources& GetResources() { return resources_; }
    Preferences& Prefs() { return prefs_; }
    Application& App() { return app_; }
    RoutineRunner& Routines() { return routines_; }

    // --- Shorthands for what nearly every caller does (see docs/lifecycle.md) ---
    SceneObject* CreateObject(std::string name, bool rect = false) {
        return objects_.CreateObject(std::move(name), rect);
    }
    SceneObject* Find(std::string_view nameOrPath) const { return objects_.Find(nameOrPath); }
    bool Start(const std::string& firstScene) { return frames_.Start(firstScene); }
    void Step(double realDelta = -1) { frames_.Step(realDelta); }

    // --- Application events, as the backend reports them ---
    // Each reaches every enabled component of an active object.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    // Once per run, however many times it is reported.
    void NotifyQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // --- Per-run services of the layers above ---
    // Created on first use (exactly once, even when two threads ask first) and
    // destroyed with the run, newest first, after every scene object.
    template <class T>
    T& Service() {
        std::lock_guard lock(servicesMutex_);
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it == services_.end()) {
            auto holder = std::make_unique<ServiceHolder<T>>();
            T* raw = &holder->value;
            services_.emplace(key, raw);
            serviceOrder_.push_back(std::move(holder));
            return *raw;
        }
        return *static_cast<T*>(it->second);
    }
    template <class T>
    T* FindService() {
        std::lock_guard lock(servicesMutex_);
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct ServiceHolder : ServiceBase {
        T value;
    };

    RunOptions options_;
    Time time_;
    Input input_;
    Screen screen_;
    Application app_;
    Resources resources_;
    Preferences prefs_;
    RoutineRunner routines_;
    // These refer to the members above, and the frames to the objects and scenes.
    SceneLoader scenes_;
    ObjectStore objects_;
    FrameRunner frames_;

    bool quitRequested_ = false;
    bool quitNotified_ = false;

    std::filesystem::path scratchDir_;  // removed with the run

    std::recursive_mutex servicesMutex_;  // a service may ask for another while it is made
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::unique_ptr<ServiceBase>> serviceOrder_;
};

// Shorthands for the current run.
inline Time& GameTime() { return RunContext::Current().GetTime(); }
inline Input& GameInput() { return RunContext::Current().GetInput(); }

}  // namespace escape
