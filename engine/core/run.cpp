#include "engine/core/run.h"

#include <algorithm>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/assert.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"

namespace escape {

namespace {
RunContext* g_current = nullptr;

std::filesystem::path DefaultAssetsDir() {
    if (const char* env = std::getenv("ESCAPE_ASSETS_DIR"); env && *env) return env;
    return "assets";
}

std::filesystem::path MakeScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "escape-run-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        Log::Error("run: could not make a scratch folder under " + base.string());
        return {};
    }
    return pattern;
}

std::string LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(name); v && *v) return v;
    }
    return "en";
}
}  // namespace

RunContext& RunContext::Current() {
    ESCAPE_ASSERT(g_current != nullptr);
    return *g_current;
}

RunContext* RunContext::CurrentOrNull() { return g_current; }

RunContext::RunContext(RunOptions options) : options_(std::move(options)) {
    ESCAPE_ASSERT(g_current == nullptr);
    g_current = this;
    RegisterCoreTypes();
    if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
    resources_.SetRoot(options_.assetsDir / "Resources");
    scenes_.SetFolder(options_.assetsDir / "Scenes");
    screen_.SetSize(options_.screenWidth, options_.screenHeight);

    app_.identifier = options_.identifier;
    app_.platform = options_.platform;
    app_.languageTag = options_.language.empty() ? LanguageFromEnvironment() : options_.language;
    app_.systemLanguage = Application::LanguageFromTag(app_.languageTag);
    std::filesystem::path dataDir = options_.dataDir;
    std::filesystem::path configDir = options_.configDir;
    if (dataDir.empty() && !options_.useUserFolders) {
        // A run of its own (a test): a fresh folder that goes with the run.
        scratchDir_ = MakeScratchFolder();
        dataDir = scratchDir_;
    }
    app_.persistentDataPath = !dataDir.empty() ? dataDir : Application::UserDataFolder() / options_.identifier;
    app_.configPath = !configDir.empty() ? configDir
                      : !dataDir.empty() ? dataDir
                                         : Application::UserConfigFolder() / options_.identifier;
    prefs_.SetFile(app_.configPath / "preferences.json");
}

RunContext::~RunContext() {
    // Every object goes, with its disable and destroy calls, before the services.
    phase_ = FramePhase::Destroy;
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
    prefs_.Save();
    routines_.Clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    services_.clear();
    if (!scratchDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratchDir_, ec);
    }
    g_current = nullptr;
}

// --- Objects -----------------------------------------------------------------

SceneObject* RunContext::CreateObject(std::string name, bool rect) {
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

void RunContext::SetObjectScene(SceneObject* object, SceneHandle scene) {
    object->scene_ = scene;
    for (Transform* child : object->GetTransform()->Children()) SetObjectScene(child->Owner(), scene);
}

void RunContext::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject* root = object;
    while (root->Parent()) root = root->Parent();
    SetObjectScene(root, kPersistentScene);
}

SceneObject* RunContext::Find(std::string_view nameOrPath) const {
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

SceneObject* RunContext::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (o && !o->IsDestroyRequested() && o->Tag() == tag && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<SceneObject*> RunContext::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) {
        if (o && !o->IsDestroyRequested() && o->Tag() == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    }
    return out;
}

std::vector<SceneObject*> RunContext::RootObjects(SceneHandle scene) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_) {
        if (o && !o->Parent() && !o->IsDestroyRequested() && (scene == 0 || o->Scene() == scene)) out.push_back(o.get());
    }
    std::sort(out.begin(), out.end(), [](SceneObject* a, SceneObject* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

// --- Lifecycle -----------------------------------------------------------------

void RunContext::OnAttached(Component* c) {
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

void RunContext::EnsureCreated(Component* c) {
    if (c->created_) return;
    c->created_ = true;
    c->OnCreate();
}

void RunContext::Enable(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

void RunContext::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    routines_.StopAll(c);
    c->OnDisable();
}

void RunContext::OnComponentEnabledChanged(Component* c) {
    if (lifecycleSuspended_ > 0 || !c->owner_->ActiveInHierarchy()) return;
    if (c->enabled_) {
        EnsureCreated(c);
        if (c->enabled_) Enable(c);
    } else {
        Disable(c);
    }
}

void RunContext::OnActiveChanged(SceneObject* object, bool nowActive) {
    if (lifecycleSuspended_ > 0) return;
    // Walk the part of the subtree whose state follows this object.
    // Refs: a callback may destroy a later object of the walk at once.
    std::vector<Ref<SceneObject>> subtree;
    std::vector<SceneObject*> stack{object};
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

void RunContext::ActivateLoaded(const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots) {
        if (root->ActiveInHierarchy() && !root->IsDestroyRequested()) OnActiveChanged(root, true);
    }
}

void RunContext::DiscardLoaded(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> all;
    for (SceneObject* r : roots) CollectSubtree(r, all);
    for (SceneObject* o : all) o->GetTransform()->DetachFromParent();
    for (auto it = all.rbegin(); it != all.rend(); ++it) RemoveObjectRecord(*it);
}

void RunContext::CollectSubtree(SceneObject* object, std::vector<SceneObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->GetTransform()->Children()) CollectSubtree(child->Owner(), out);
}

void RunContext::MarkDestroyRequested(SceneObject* object) {
    object->destroyRequested_ = true;
    for (auto& c : object->components_) c->destroyRequested_ = true;
    for (Transform* child : object->GetTransform()->Children()) MarkDestroyRequested(child->Owner());
}

void RunContext::Destroy(Object* target, float delay) {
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

void RunContext::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        MarkDestroyRequested(object);
        DestroyObjectNow(object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        component->destroyRequested_ = true;
        DestroyComponentNow(component);
    }
}

void RunContext::DisableSubtree(SceneObject* object) {
    if (object->ActiveInHierarchy()) {
        for (auto& c : object->components_) Disable(c.get());
    }
    for (Transform* child : object->GetTransform()->Children()) DisableSubtree(child->Owner());
}

void RunContext::RemoveObjectRecord(SceneObject* object) {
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

void RunContext::DestroyObjectNow(SceneObject* object) {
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

void RunContext::DestroyComponentNow(Component* component) {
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

void RunContext::RemoveFromUpdateList(Component* component) {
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

void RunContext::SortUpdateList() {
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

void RunContext::CompactUpdateList() {
    if (!updateListHasHoles_ || updateWalks_ > 0) return;
    std::erase_if(updateList_, [](const UpdateSlot& s) { return s.component == nullptr; });
    updateListHasHoles_ = false;
}

void RunContext::CompactObjects() {
    if (objectHoles_ == 0) return;
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->indexInRun_ = i;
    objectHoles_ = 0;
}

void RunContext::CompleteDestructions() {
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
    std::vector<Ref<Object>> batch;
    while (!destroyQueue_.empty()) {
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            Object* target = ref.Get();
            if (!target) continue;
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                DestroyObjectNow(object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(component);
            }
        }
        batch.clear();
    }
    CompactUpdateList();
    CompactObjects();
}

// --- The frame -------------------------------------------------------------------

void RunContext::AddStartupHook(std::function<void()> hook) { startupHooks_.push_back(std::move(hook)); }

bool RunContext::Start(const std::string& firstScene) {
    if (!started_) {
        started_ = true;
        auto hooks = std::move(startupHooks_);
        for (auto& hook : hooks) hook();
    }
    if (firstScene.empty()) return true;
    return scenes_.LoadScene(firstScene);
}

int RunContext::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int id = ++nextHookId_;
    hooks_[static_cast<size_t>(phase)].push_back({id, std::move(hook)});
    return id;
}

void RunContext::RemovePhaseHook(int id) {
    for (auto& list : hooks_) {
        for (auto& h : list) {
            if (h.id == id) h.fn = nullptr;
        }
    }
}

void RunContext::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<size_t>(phase)];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].fn) {
            auto fn = list[i].fn;  // a hook may add hooks; the list may move
            fn();
        }
    }
}

void RunContext::ApplySceneLoad() {
    auto name = scenes_.TakePendingLoad();
    if (!name) return;
    auto fail = [this](std::string error) {
        Log::Error(error);
        scenes_.SetLastLoadError(std::move(error));
    };
    auto file = scenes_.FileOf(*name);
    if (!file) return fail("scenes: there is no scene \"" + *name + "\"");
    std::string text;
    if (!Resources::ReadFile(*file, text)) return fail(file->string() + ": could not be read");
    nlohmann::json document;
    std::string parseError;
    if (!ParseJsonText(text, file->string(), document, parseError)) return fail(parseError);

    // Single mode: every object that does not survive scene loads goes first.
    // OnDestroy calls may create objects in the old scene; they go too.
    SceneInfo previous = scenes_.Active();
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

    SceneInfo next = scenes_.BeginScene(*name);
    scenes_.SetActive(next);
    LoadResult result = LoadSceneDocument(document, file->string(), next.handle);
    if (result.ok) {
        scenes_.SetLastLoadError({});
    } else {
        fail(result.error);
    }
    scenes_.activeSceneChanged(previous, next);
}

void RunContext::RunStarts() {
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

void RunContext::RunUpdates(bool late) {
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

void RunContext::RunPhase(FramePhase phase) {
    phase_ = phase;
    switch (phase) {
        case FramePhase::SceneLoad: ApplySceneLoad(); break;
        case FramePhase::Input: input_.BeginFrame(); break;
        case FramePhase::Start: RunStarts(); break;
        case FramePhase::Update: RunUpdates(false); break;
        case FramePhase::Routines:
            routines_.Tick(false, time_.frameCount, time_.time, time_.realtimeSinceStartup);
            break;
        case FramePhase::LateUpdate: RunUpdates(true); break;
        case FramePhase::EndOfFrame:
            routines_.Tick(true, time_.frameCount, time_.time, time_.realtimeSinceStartup);
            break;
        case FramePhase::Destroy:
            CompleteDestructions();
            if (prefs_.Dirty()) prefs_.Save();
            break;
        default: break;
    }
    RunHooks(phase);
}

void RunContext::Step(double realDelta) {
    // A NaN or endless step (a broken clock, a bad time scale) would poison
    // every clock and play head that adds it up; beyond the float range it
    // cannot even be stored in the deltas.
    auto safeStep = [](double seconds) { return std::isfinite(seconds) ? std::clamp(seconds, 0.0, kMaxTimeStep) : 0.0; };
    if (std::isfinite(realDelta) && realDelta < 0) realDelta = options_.fixedStep;
    realDelta = safeStep(realDelta);
    const double scaledDelta = safeStep(realDelta * static_cast<double>(time_.timeScale));
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    time_.deltaTime = static_cast<float>(scaledDelta);
    time_.unscaledTime += realDelta;
    time_.time += scaledDelta;
    time_.realtimeSinceStartup += realDelta;
    routines_.SetClock(time_.frameCount, time_.time, time_.realtimeSinceStartup);
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) RunPhase(static_cast<FramePhase>(p));
}

// --- Application events -------------------------------------------------------------

void RunContext::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
    UpdateWalk walk(updateWalks_);
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i].component;
        if (c && c->enabledCalled_ && !c->IsDestroyRequested()) fn(*c);
    }
}

void RunContext::NotifyFocus(bool focused) {
    app_.isFocused = focused;
    ForEachActiveComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}

void RunContext::NotifyPause(bool paused) {
    ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void RunContext::NotifyQuit() {
    // The window's close and the app's own end may both report it: once per run.
    if (quitNotified_) return;
    quitNotified_ = true;
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace escape
