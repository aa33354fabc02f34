#pragma once
// One run of the program: every scene object, the clocks, input, screen,
// resource store, preferences, routines, scenes, and the per-run services of
// the layers above. Everything that lives "for the whole run" hangs off the
// current RunContext, so a test that makes a new RunContext starts fresh.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/scenes.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace escape {

// The frame, in order. Hooks let the layers above do their part of the frame
// (trigger contacts, the event system, tweens, animators, drawing).
enum class FramePhase {
    SceneLoad,
    Input,
    Start,
    Triggers,
    EventSystem,
    Update,
    Routines,
    Tweens,
    Animators,
    LateUpdate,
    Render,
    EndOfFrame,
    Destroy,
    Count
};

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

    const RunOptions& Options() const { return options_; }
    Time& GetTime() { return time_; }
    Input& GetInput() { return input_; }
    Screen& GetScreen() { return screen_; }
    Resources& GetResources() { return resources_; }
    Scenes& GetScenes() { return scenes_; }
    Preferences& Prefs() { return prefs_; }
    Application& App() { return app_; }
    RoutineRunner& Routines() { return routines_; }

    // --- Scene objects ---
    // A new, active object in the active scene (a rect object carries a RectTransform).
    SceneObject* CreateObject(std::string name, bool rect = false);
    // Requests destruction of a scene object (with its children) or a
    // component; it completes at the end of the frame, or `delay` seconds of
    // game time later.
    void Destroy(Object* target, float delay = 0);
    // Completes a destruction at once (use with care: not from inside the target's own callbacks).
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(SceneObject* object);

    // An active object by name, or by path when the name has a '/' ("/Root/Child" or "Root/Child").
    SceneObject* Find(std::string_view nameOrPath) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Top-level objects of a scene (0: every scene), in creation order.
    std::vector<SceneObject*> RootObjects(SceneHandle scene = 0) const;
    size_t ObjectCount() const { return objects_.size() - objectHoles_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o || o->IsDestroyRequested() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Calls `fn` with each component of type T on an active object, as
    // FindObjectsOfType lists them, without making a list.
    template <class T, class Fn>
    void ForEachComponentOfType(Fn&& fn) const {
        for (auto& o : objects_) {
            if (!o || o->IsDestroyRequested() || !o->ActiveInHierarchy()) continue;
            for (const auto& c : o->Components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) fn(t);
            }
        }
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o || o->IsDestroyRequested() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }

    // --- The frame ---
    // Start-up hooks run once, in order, from Start() before the first scene.
    void AddStartupHook(std::function<void()> hook);
    // Runs the start-up hooks, then requests the first scene (empty: none).
    bool Start(const std::string& firstScene);
    // One frame of `realDelta` seconds (the fixed step when negative). The
    // step, and the same scaled by the time scale, is taken as 0 when it is
    // not finite (or the scaled one negative) and cut to kMaxTimeStep.
    void Step(double realDelta = -1);
    uint64_t FrameCount() const { return time_.frameCount; }
    FramePhase CurrentPhase() const { return phase_; }

    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // --- Application events ---
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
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

    // --- Used by SceneObject, Component and the scene loader ---
    void OnAttached(Component* component);
    void OnActiveChanged(SceneObject* object, bool nowActive);
    void OnComponentEnabledChanged(Component* component);
    void OnExecutionOrderChanged() { updateOrderDirty_ = true; }
    // While suspended, new objects and components get no lifecycle calls; the
    // loader activates them once a whole file has been read.
    void SuspendLifecycle() { ++lifecycleSuspended_; }
    void ResumeLifecycle() { --lifecycleSuspended_; }
    void ActivateLoaded(const std::vector<SceneObject*>& roots);
    // Removes objects that were created by a failed load, without lifecycle calls.
    void DiscardLoaded(const std::vector<SceneObject*>& roots);
    void SetObjectScene(SceneObject* object, SceneHandle scene);

private:
    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct ServiceHolder : ServiceBase {
        T value;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    // A component's place in the update order. The key (order, sequence) is
    // kept when the component goes, so the list stays sorted with its holes
    // and a component is found by binary search instead of a walk.
    struct UpdateSlot {
        Component* component;  // nullptr once removed, until the list is compacted
        int order;             // the execution order when the slot was made or last sorted
        uint64_t sequence;
    };

    void RunPhase(FramePhase phase);
    void RunHooks(FramePhase phase);
    void ApplySceneLoad();
    void RunStarts();
    void RunUpdates(bool late);
    void CompleteDestructions();
    void DestroyObjectNow(SceneObject* object);
    void DestroyComponentNow(Component* component);
    void DisableSubtree(SceneObject* object);
    void CollectSubtree(SceneObject* object, std::vector<SceneObject*>& out);
    void EnsureCreated(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void MarkDestroyRequested(SceneObject* object);
    void RemoveObjectRecord(SceneObject* object);
    void RemoveFromUpdateList(Component* component);
    void SortUpdateList();
    void CompactUpdateList();
    void CompactObjects();
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);

    RunOptions options_;
    Time time_;
    Input input_;
    Screen screen_;
    Application app_;
    Resources resources_;
    Preferences prefs_;
    RoutineRunner routines_;
    Scenes scenes_;
    FramePhase phase_ = FramePhase::SceneLoad;

    // Creation order. A removed object leaves a null hole until the next
    // compaction (once per destruction pass), so removing many stays linear.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    size_t objectHoles_ = 0;
    // By execution order, ties in creation order, unless updateOrderDirty_.
    std::vector<UpdateSlot> updateList_;
    // Walks of updateList_ under way: the list is neither sorted nor compacted
    // under them, as that would move components past the walk.
    int updateWalks_ = 0;
    struct UpdateWalk {
        int& walks;
        explicit UpdateWalk(int& w) : walks(w) { ++walks; }
        ~UpdateWalk() { --walks; }
    };
    bool updateOrderDirty_ = false;
    bool updateListHasHoles_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    uint64_t nextSequence_ = 0;
    int lifecycleSuspended_ = 0;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool started_ = false;

    std::vector<std::function<void()>> startupHooks_;
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    std::array<std::vector<Hook>, static_cast<size_t>(FramePhase::Count)> hooks_;
    int nextHookId_ = 0;

    std::filesystem::path scratchDir_;  // removed with the run

    std::recursive_mutex servicesMutex_;  // a service may ask for another while it is made
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::unique_ptr<ServiceBase>> serviceOrder_;
};

// Shorthands for the current run.
inline Time& GameTime() { return RunContext::Current().GetTime(); }
inline Input& GameInput() { return RunContext::Current().GetInput(); }

}  // namespace escape
