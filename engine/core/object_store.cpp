#include "engine/core/object_store.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/object_keeper.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"

namespace escape {

ObjectStore::ObjectStore(RoutineRunner& routines, const Time& time, const SceneLoader& scenes)
    : routines_(routines), time_(time), scenes_(scenes) {
    // Room for a frame's usual destructions from the start, so steady frames do not grow it.
    destroyQueue_.reserve(32);
    destroyBatch_.reserve(32);
}

// --- Objects -----------------------------------------------------------------

SceneObject* ObjectStore::CreateObject(std::string name, bool rect) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject* raw = object.get();
    raw->name_ = std::move(name);
    raw->scene_ = scenes_.Active().handle;
    raw->indexInRun_ = objects_.size();
    objects_.push_back(std::move(object));
    if (rect) {
        raw->transform_ = raw->AddComponent<RectTransform>();
    } else {
        raw->transform_ = raw->AddComponent<Transform>();
    }
    return raw;
}

void ObjectStore::SetObjectScene(SceneObject* object, SceneHandle scene) {
    object->scene_ = scene;
    for (Transform* child : object->GetTransform()->Children()) SetObjectScene(child->Owner(), scene);
}

void ObjectStore::Renew(SceneObject* object) {
    if (!object || object->IsDestroyRequested()) return;
    RenewOne(object);
}

void ObjectStore::RenewOne(SceneObject* object) {
    // Parents before children, as a copy is made.
    size_t index = object->indexInRun_;
    ESCAPE_ASSERT(index < objects_.size() && objects_[index].get() == object);
    if (index + 1 != objects_.size()) {
        objects_.push_back(std::move(objects_[index]));
        ++objectHoles_;
        object->indexInRun_ = objects_.size() - 1;
    }
    for (auto& c : object->components_) {
        RemoveFromUpdateList(c.get());
        c->sequence_ = ++nextSequence_;
        const UpdateSlot slot{c.get(), c->executionOrder_, c->sequence_};
        if (!updateOrderDirty_ && updateWalks_ == 0) {
            // In its place, after its order's others: sorting again would take a buffer.
            auto at = std::upper_bound(updateList_.begin(), updateList_.end(), slot.order,
                                       [](int order, const UpdateSlot& s) { return order < s.order; });
            updateList_.insert(at, slot);
        } else {
            if (!updateList_.empty() && updateList_.back().order > slot.order) updateOrderDirty_ = true;
            updateList_.push_back(slot);
        }
        c->started_ = false;
        // Already enabled: queued now, as on a first enable.
        if (c->enabledCalled_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.emplace_back(c.get());
        }
    }
    for (Transform* child : object->GetTransform()->Children()) RenewOne(child->Owner());
}

void ObjectStore::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object;
    while (root->Parent()) root = root->Parent();
    SetObjectScene(root, kPersistentScene);
}

SceneObject* ObjectStore::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (auto& o : objects_) {
            if (!o || o->Parent() || o->IsDestroyRequested() || o->Name() != rootName) continue;
            SceneObject* found = rest.empty() ? o.get() : o->FindChild(rest);
            if (found && found->ActiveInHierarchy()) return found;
        }
        return nullptr;
    }
    for (auto& o : objects_) {
        if (o && !o->IsDestroyRequested() && o->Name() == nameOrPath && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

SceneObject* ObjectStore::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (o && !o->IsDestroyRequested() && o->Tag() == tag && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> ObjectStore::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) {
        if (o && !o->IsDestroyRequested() && o->Tag() == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    }
    return out;
}

std::vector<SceneObject*> ObjectStore::RootObjects(SceneHandle scene) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) {
        if (o && !o->Parent() && !o->IsDestroyRequested() && (scene == 0 || o->Scene() == scene)) out.push_back(o.get());
    }
    std::sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

// --- Lifecycle -----------------------------------------------------------------

void ObjectStore::OnAttached(Component* c) {
    c->sequence_ = ++nextSequence_;
    // A newcomer goes to the end; when that is before a component of a later
    // order (the director's host runs last), the list is sorted again.
    if (!updateList_.empty() && updateList_.back().order > c->executionOrder_) updateOrderDirty_ = true;
    updateList_.push_back({c, c->executionOrder_, c->sequence_});
    if (lifecycleSuspended_ > 0) return;
    if (c->owner_->ActiveInHierarchy()) {
        EnsureCreated(c);
        if (c->enabled_ && !c->IsDestroyRequested() && c->owner_->ActiveInHierarchy()) Enable(c);
    }
}

void ObjectStore::EnsureCreated(Component* c) {
    if (c->created_) return;
    c->created_ = true;
    c->OnCreate();
}

void ObjectStore::Enable(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

void ObjectStore::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    routines_.StopAll(c);
    c->OnDisable();
}

void ObjectStore::OnComponentEnabledChanged(Component* c) {
    if (lifecycleSuspended_ > 0 || !c->owner_->ActiveInHierarchy()) return;
    if (c->enabled_) {
        EnsureCreated(c);
        if (c->enabled_) Enable(c);
    } else {
        Disable(c);
    }
}

void ObjectStore::OnActiveChanged(SceneObject* object, bool nowActive) {
    if (lifecycleSuspended_ > 0) return;
    // Walk the objects of the subtree whose state follows this object.
    // Refs: a callback may destroy a later object of the walk at once. A
    // callback may change another object's state: each depth of such calls
    // has its own lists, which keep their room.
    if (activeWalks_.size() <= activeDepth_) activeWalks_.push_back(std::make_unique<ActiveWalk>());
    ActiveWalk& walk = *activeWalks_[activeDepth_];
    struct Depth {
        size_t& depth;
        ActiveWalk& walk;
        explicit Depth(size_t& d, ActiveWalk& w) : depth(d), walk(w) { ++depth; }
        ~Depth() {
            walk.subtree.clear();
            walk.stack.clear();
            --depth;
        }
    } depth(activeDepth_, walk);
    std::vector<Ref<SceneObject>>& subtree = walk.subtree;
    std::vector<SceneObject*>& stack = walk.stack;
    stack.push_back(object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != object && !o->activeSelf_) continue;
        subtree.emplace_back(o);
        auto& children = o->GetTransform()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->Owner());
    }
    for (auto& ref : subtree) {
        SceneObject* o = ref.Get();
        // A callback may have changed the state again; follow the current one.
        if (!o || o->IsDestroyRequested() || o->ActiveInHierarchy() != nowActive) continue;
        size_t n = o->components_.size();
        for (size_t i = 0; i < n && ref.Get() && i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->IsDestroyRequested()) continue;
            if (nowActive) {
                EnsureCreated(c);
                if (c->enabled_ && o->ActiveInHierarchy()) Enable(c);
            } else {
                Disable(c);
            }
        }
    }
}

void ObjectStore::ActivateLoaded(const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots) {
        if (root->ActiveInHierarchy() && !root->IsDestroyRequested()) OnActiveChanged(root, true);
    }
}

void ObjectStore::DiscardLoaded(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> all;
    for (SceneObject* r : roots) CollectSubtree(r, all);
    for (SceneObject* o : all) o->GetTransform()->DetachFromParent();
    for (auto it = all.rbegin(); it != all.rend(); ++it) RemoveObjectRecord(*it);
}

void ObjectStore::CollectSubtree(SceneObject* object, std::vector<SceneObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->GetTransform()->Children()) CollectSubtree(child->Owner(), out);
}

void ObjectStore::MarkDestroyRequested(SceneObject* object) {
    object->destroyRequested_ = true;
    for (auto& c : object->components_) c->destroyRequested_ = true;
    for (Transform* child : object->GetTransform()->Children()) MarkDestroyRequested(child->Owner());
}

void ObjectStore::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroyRequested()) return;
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(target), time_.time + delay});
        return;
    }
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        MarkDestroyRequested(object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->owner_ && component == component->owner_->transform_) {
            Log::Warning("a transform cannot be destroyed on its own; destroy its scene object");
            return;
        }
        component->destroyRequested_ = true;
    } else {
        return;
    }
    destroyQueue_.emplace_back(target);
}

void ObjectStore::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        MarkDestroyRequested(object);
        DestroyObjectNow(object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        component->destroyRequested_ = true;
        DestroyComponentNow(component);
    }
}

bool ObjectStore::HandToKeeper(SceneObject* object) {
    Component* keeper = object->keeper_.Get();
    auto* taker = dynamic_cast<IObjectKeeper*>(keeper);
    if (!taker || keeper->IsDestroyRequested()) return false;
    // Going with its parent: the whole subtree goes.
    if (SceneObject* parent = object->Parent(); parent && parent->IsDestroyRequested()) return false;
    ClearDestroyRequested(object);
    std::erase_if(delayedDestroys_, [object](const DelayedDestroy& d) { return d.target.Get() == object; });
    taker->Keep(*object);
    return true;
}

void ObjectStore::ClearDestroyRequested(SceneObject* object) {
    object->destroyRequested_ = false;
    for (auto& c : object->components_) c->destroyRequested_ = false;
    for (Transform* child : object->GetTransform()->Children()) ClearDestroyRequested(child->Owner());
}

void ObjectStore::DisableSubtree(SceneObject* object) {
    if (object->ActiveInHierarchy()) {
        for (auto& c : object->components_) Disable(c.get());
    }
    for (Transform* child : object->GetTransform()->Children()) DisableSubtree(child->Owner());
}

void ObjectStore::RemoveObjectRecord(SceneObject* object) {
    for (auto& c : object->components_) {
        routines_.StopAll(c.get());
        RemoveFromUpdateList(c.get());
    }
    size_t index = object->indexInRun_;
    ESCAPE_ASSERT(index < objects_.size() && objects_[index].get() == object);
    std::unique_ptr<SceneObject> owned = std::move(objects_[index]);
    // Creation order is kept (searches by name or type return the earliest
    // match), but not by closing the gap now: that moves every later object,
    // once per object when a scene goes. The hole waits for a compaction.
    ++objectHoles_;
    if (objectHoles_ >= 64 && objectHoles_ * 2 > objects_.size()) CompactObjects();
    // Components first, newest first; the transform last.
    while (!owned->components_.empty()) owned->components_.pop_back();
    owned->transform_ = nullptr;
}

void ObjectStore::DestroyObjectNow(SceneObject* object) {
    if (!objects_.empty() && (object->indexInRun_ >= objects_.size() || objects_[object->indexInRun_].get() != object))
        return;  // already gone
    DisableSubtree(object);
    std::vector<SceneObject*> all;
    CollectSubtree(object, all);
    for (SceneObject* o : all) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_) {
                c->created_ = false;
                c->OnDestroy();
            }
        }
    }
    // Callbacks may have re-parented or added children; collect again.
    all.clear();
    CollectSubtree(object, all);
    object->GetTransform()->DetachFromParent();
    // The rest of the subtree goes with it: its links are dropped in one go,
    // not each object searched for in its parent's list (quadratic for a
    // parent of many children).
    for (SceneObject* o : all) {
        Transform* t = o->GetTransform();
        t->parent_ = nullptr;
        t->children_.clear();
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) RemoveObjectRecord(*it);
}

void ObjectStore::DestroyComponentNow(Component* component) {
    SceneObject* owner = component->owner_;
    if (!owner) return;
    Disable(component);
    if (component->created_) {
        component->created_ = false;
        component->OnDestroy();
    }
    routines_.StopAll(component);
    RemoveFromUpdateList(component);
    auto& list = owner->components_;
    auto owned = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
    if (owned != list.end()) list.erase(owned);
}

void ObjectStore::RemoveFromUpdateList(Component* component) {
    SortUpdateList();  // when orders changed, unless a walk of the list is under way
    if (!updateOrderDirty_) {
        // Sorted by key, holes included: the slot is found by binary search.
        auto it = std::lower_bound(updateList_.begin(), updateList_.end(), component,
                                   [](const UpdateSlot& s, const Component* c) {
                                       return s.order != c->executionOrder_ ? s.order < c->executionOrder_
                                                                            : s.sequence < c->sequence_;
                                   });
        if (it != updateList_.end() && it->sequence == component->sequence_) {
            if (it->component == component) {
                it->component = nullptr;
                updateListHasHoles_ = true;
            }
            return;
        }
    }
    // Orders changed while the list is being walked: it cannot be sorted now.
    for (auto& slot : updateList_) {
        if (slot.component == component) {
            slot.component = nullptr;
            updateListHasHoles_ = true;
            return;
        }
    }
}

void ObjectStore::SortUpdateList() {
    if (!updateOrderDirty_ || updateWalks_ > 0) return;
    for (auto& slot : updateList_) {
        if (slot.component) slot.order = slot.component->executionOrder_;
    }
    CompactUpdateList();
    std::stable_sort(updateList_.begin(), updateList_.end(), [](const UpdateSlot& a, const UpdateSlot& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    updateOrderDirty_ = false;
}

void ObjectStore::CompactUpdateList() {
    if (!updateListHasHoles_ || updateWalks_ > 0) return;
    std::erase_if(updateList_, [](const UpdateSlot& s) { return s.component == nullptr; });
    updateListHasHoles_ = false;
}

void ObjectStore::CompactObjects() {
    if (objectHoles_ == 0) return;
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->indexInRun_ = i;
    objectHoles_ = 0;
}

void ObjectStore::CompleteDestructions() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (time_.time >= delayedDestroys_[i].at) {
            Ref<Object> target = std::move(delayedDestroys_[i].target);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (Object* t = target.Get()) Destroy(t);
        } else {
            ++i;
        }
    }
    // Destroy calls may request more destructions; they complete in this pass.
    // The batch keeps its room from frame to frame, as does the queue it swaps with.
    std::vector<Ref<Object>>& batch = destroyBatch_;
    while (!destroyQueue_.empty()) {
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            Object* target = ref.Get();
            // Not requested any more: taken back by its keeper with an object it belongs to.
            if (!target || !target->IsDestroyRequested()) continue;
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                if (!HandToKeeper(object)) DestroyObjectNow(object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(component);
            }
        }
        batch.clear();
    }
    CompactUpdateList();
    CompactObjects();
}

void ObjectStore::DestroyAllButPersistent() {
    // OnDestroy calls may create objects in the old scene; they go too.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Ref<SceneObject>> doomed;
        for (auto& o : objects_) {
            if (o && !o->Parent() && o->Scene() != kPersistentScene) doomed.emplace_back(o.get());
        }
        if (doomed.empty()) break;
        for (auto& o : doomed) {
            if (SceneObject* obj = o.Get()) MarkDestroyRequested(obj);
        }
        for (auto& o : doomed) {
            if (SceneObject* obj = o.Get()) DestroyObjectNow(obj);
        }
    }
    CompactUpdateList();
    CompactObjects();
}

void ObjectStore::DestroyAll() {
    for (auto& o : objects_) {
        if (o) MarkDestroyRequested(o.get());
    }
    for (int guard = 0; guard < 8 && ObjectCount() > 0; ++guard) {
        // Refs, since a destroy call may destroy another root at once.
        std::vector<Ref<SceneObject>> roots;
        for (auto& o : objects_) {
            if (o && !o->Parent()) roots.emplace_back(o.get());
        }
        for (auto& r : roots) {
            if (SceneObject* root = r.Get()) {
                MarkDestroyRequested(root);
                DestroyObjectNow(root);
            }
        }
    }
    objects_.clear();
    objectHoles_ = 0;
}

// --- The frame's passes ---------------------------------------------------------------

void ObjectStore::RunStarts() {
    // Components enabled during a Start call start in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        c->OnStart();
    }
    startQueue_.clear();
}

void ObjectStore::RunUpdates(bool late) {
    SortUpdateList();
    // Components added during this pass wait for their start call.
    UpdateWalk walk(updateWalks_);
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i].component;
        if (!c || !c->started_ || !c->enabledCalled_ || c->IsDestroyRequested()) continue;
        if (late) {
            c->OnLateUpdate();
        } else {
            c->OnUpdate();
        }
    }
}

void ObjectStore::DeliverInputEvents(const std::vector<InputEvent>& events) {
    if (events.empty()) return;
    // Who handles is decided once a frame, in update order; one that goes
    // during a call is skipped from then on.
    inputHandlers_.clear();
    for (const UpdateSlot& slot : updateList_) {
        Component* c = slot.component;
        if (c && c->started_ && c->enabledCalled_ && !c->IsDestroyRequested() && dynamic_cast<IInputEventHandler*>(c))
            inputHandlers_.emplace_back(c);
    }
    for (const InputEvent& e : events) {
        for (const Ref<Component>& ref : inputHandlers_) {
            Component* c = ref.Get();
            if (!c || !c->enabledCalled_ || c->IsDestroyRequested()) continue;
            dynamic_cast<IInputEventHandler*>(c)->OnInputEvent(e);
        }
    }
    inputHandlers_.clear();
}

void ObjectStore::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
    UpdateWalk walk(updateWalks_);
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i].component;
        if (c && c->enabledCalled_ && !c->IsDestroyRequested()) fn(*c);
    }
}

}  // namespace escape
