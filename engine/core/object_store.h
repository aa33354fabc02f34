#pragma once
// Every scene object of a run and the lifecycle of their components: making,
// finding, activating and destroying them, the update order and the calls a
// component gets (docs/lifecycle.md). The frame runner drives its per-frame
// passes (starts, updates, destructions); SceneObject and Component report
// their changes to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core_fwd.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"

namespace escape {

class ObjectStore {
public:
    // New objects go to `scenes`' active scene; delayed destructions count the
    // game time of `time`; a component's routines stop in `routines`.
    ObjectStore(RoutineRunner& routines, const Time& time, const SceneLoader& scenes);
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // --- Making and destroying ---
    // A new, active object in the active scene (a rect object carries a RectTransform).
    SceneObject* CreateObject(std::string name, bool rect = false);
    // Requests destruction of a scene object (with its children) or a
    // component; it completes at the end of the frame, or `delay` seconds of
    // game time later.
    void Destroy(Object* target, float delay = 0);
    // Completes a destruction at once (use with care: not from inside the target's own callbacks).
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(SceneObject* object);
    // The object and its subtree move to the end of the creation order, their
    // components to the end of the update order (within their execution
    // order) and get their start call again before their next frame, as a
    // new object would: a kept object handed out again is drawn, found and
    // updated as the newest.
    void Renew(SceneObject* object);

    // --- Finding ---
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

    // --- Reported by SceneObject and Component ---
    void OnAttached(Component* component);
    void OnActiveChanged(SceneObject* object, bool nowActive);
    void OnComponentEnabledChanged(Component* component);
    void OnExecutionOrderChanged() { updateOrderDirty_ = true; }
    void SetObjectScene(SceneObject* object, SceneHandle scene);

    // --- Used by the scene file reader ---
    // While suspended, new objects and components get no lifecycle calls; the
    // reader activates them once a whole file has been read.
    void SuspendLifecycle() { ++lifecycleSuspended_; }
    void ResumeLifecycle() { --lifecycleSuspended_; }
    void ActivateLoaded(const std::vector<SceneObject*>& roots);
    // Removes objects that were created by a failed load, without lifecycle calls.
    void DiscardLoaded(const std::vector<SceneObject*>& roots);

    // --- The frame's passes over the objects (run by the frame runner) ---
    void RunStarts();
    void RunUpdates(bool late);
    // Each of the frame's input events, in order, to every live component
    // implementing IInputEventHandler (chosen once, in update order).
    void DeliverInputEvents(const std::vector<InputEvent>& events);
    // Delayed destructions that are due are requested, then every requested one completes.
    void CompleteDestructions();
    // Single-mode scene loads: every object not passed to DontDestroyOnLoad goes, with its calls.
    void DestroyAllButPersistent();
    // The end of the run: every object goes, with its calls.
    void DestroyAll();
    // Calls `fn` on every enabled component of an active object, in update order
    // (application events).
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);

private:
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
    // Walks of updateList_ under way: the list is neither sorted nor compacted
    // under them, as that would move components past the walk.
    struct UpdateWalk {
        int& walks;
        explicit UpdateWalk(int& w) : walks(w) { ++walks; }
        ~UpdateWalk() { --walks; }
    };

    void DestroyObjectNow(SceneObject* object);
    // True when the object's keeper took it back instead.
    bool HandToKeeper(SceneObject* object);
    void ClearDestroyRequested(SceneObject* object);
    void RenewOne(SceneObject* object);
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

    RoutineRunner& routines_;
    const Time& time_;
    const SceneLoader& scenes_;

    // Creation order. A removed object leaves a null hole until the next
    // compaction (once per destruction pass), so removing many stays linear.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    size_t objectHoles_ = 0;
    // By execution order, ties in creation order, unless updateOrderDirty_.
    std::vector<UpdateSlot> updateList_;
    int updateWalks_ = 0;
    bool updateOrderDirty_ = false;
    bool updateListHasHoles_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> inputHandlers_;  // DeliverInputEvents' list, kept between frames
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroyBatch_;
    // OnActiveChanged's lists, one pair per depth of nested calls.
    struct ActiveWalk {
        std::vector<Ref<SceneObject>> subtree;
        std::vector<SceneObject*> stack;
    };
    std::vector<std::unique_ptr<ActiveWalk>> activeWalks_;
    size_t activeDepth_ = 0;
    std::vector<DelayedDestroy> delayedDestroys_;
    uint64_t nextSequence_ = 0;
    int lifecycleSuspended_ = 0;
};

}  // namespace escape
