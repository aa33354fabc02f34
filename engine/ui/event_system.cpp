/*
 * Drives input through a frame hook: Update refreshes the registered modules, settles on one and
 * lets it process. Modules and raycasters register when enabled and leave when disabled, so the
 * lists follow the components' state. RaycastAll collects hits from the registered casters, and
 * SetSelectedGameObject moves the selection with a deselect and a select event. The lists hold
 * weak references, so each walk tests an entry before using it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/run.h"
#include "engine/ui/base_raycaster.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/input_module.h"

namespace escape {

Camera* PointerEventData::CameraOf(const RaycastResult& r) {
    BaseRaycaster* m = r.module.Get();
    return m ? m->EventCamera() : nullptr;
}

void BaseRaycaster::OnEnable() { EventSystem::Current().AddRaycaster(this); }
void BaseRaycaster::OnDisable() {
    // Leaving looks the system up without requiring one, since a component may be disabled when no
    // run or event system exists.
    if (auto* es = EventSystem::CurrentOrNull()) es->RemoveRaycaster(this);
}

void BaseInputModule::OnEnable() { EventSystem::Current().AddModule(this); }
void BaseInputModule::OnDisable() {
    if (auto* es = EventSystem::CurrentOrNull()) es->RemoveModule(this);
}

EventSystem& BaseInputModule::GetEventSystem() const { return EventSystem::Current(); }

EventSystem::EventSystem() {
    // The hook captures this, so the system must stay at its address and outlive the hook's last
    // call.
    RunContext::Current().Frames().AddPhaseHook(FramePhase::EventSystem, [this] { Update(); });
}

EventSystem& EventSystem::Current() { return RunContext::Current().Service<EventSystem>(); }

EventSystem* EventSystem::CurrentOrNull() {
    RunContext* run = RunContext::CurrentOrNull();
    return run ? run->FindService<EventSystem>() : nullptr;
}

bool EventSystem::IsFocused() const { return RunContext::Current().App().isFocused; }

BaseInputModule* EventSystem::CurrentInputModule() const { return current_.Get(); }

void EventSystem::SetSelectedGameObject(SceneObject* object, BaseEventData* pointer) {
    if (selecting_) return;  // a select handler selected something else
    if (selected_.Get() == object) return;
    selecting_ = true;
    // Without a pointer event, both handlers share this blank event, so a used flag set in
    // OnDeselect is still set in OnSelect.
    BaseEventData fallback;
    BaseEventData& data = pointer ? *pointer : fallback;
    ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // The selection changes between the two events: a deselect handler still reads the old object
    // as selected, a select handler reads the new one.
    selected_ = Ref<SceneObject>(object);
    ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

void EventSystem::AddModule(BaseInputModule* module) { modules_.Add(module); }

void EventSystem::RemoveModule(BaseInputModule* module) {
    modules_.Remove(module);
    // Only the current module needs deactivating. Clearing current_ afterwards lets the next
    // Update fall back to any supported module.
    if (current_.Get() == module) {
        module->DeactivateModule();
        current_.Reset();
    }
}

void EventSystem::AddRaycaster(BaseRaycaster* caster) { raycasters_.Add(caster); }

void EventSystem::RemoveRaycaster(BaseRaycaster* caster) { raycasters_.Remove(caster); }

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    // Each caster reports its hits topmost first; casters are ordered by
    // group, then sort priority, so UI lies above the scene. A stable
    // insertion sort into a kept list: there are a few casters, and a frame
    // allocates nothing for them.
    auto before = [](const Ref<BaseRaycaster>& a, const Ref<BaseRaycaster>& b) {
        // Empty references sort behind set ones and two empty ones compare equal, so the lines
        // below dereference set references only.
        if (!a || !b) return static_cast<bool>(a) && !b;
        if (a->PriorityGroup() != b->PriorityGroup()) return a->PriorityGroup() > b->PriorityGroup();
        if (a->SortLayerPriority() != b->SortLayerPriority()) return a->SortLayerPriority() > b->SortLayerPriority();
        return a->SortOrderPriority() > b->SortOrderPriority();
    };
    std::vector<Ref<BaseRaycaster>>& casters = sortedCasters_;
    casters.assign(raycasters_.begin(), raycasters_.end());
    for (size_t i = 1; i < casters.size(); ++i) {
        // The strict comparison stops at equals, so casters that tie keep their registered order:
        // within one group and layer, orders 0, 5, 5 become 5, 5, 0 with the two fives unswapped.
        for (size_t j = i; j > 0 && before(casters[j], casters[j - 1]); --j) std::swap(casters[j], casters[j - 1]);
    }
    for (auto& c : casters) {
        // Casters append to the shared list in turn, so the sort order of the casters becomes the
        // order of the hits.
        if (c && c->IsActiveAndEnabled()) c->Raycast(eventData, results);
    }
}

const RaycastResult* EventSystem::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (const auto& r : results) {
        // Hits whose object is gone are skipped. The returned pointer refers into results and
        // holds only until that vector changes.
        if (r.IsValid()) return &r;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = current_.Get();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::ChangeModule(BaseInputModule* module) {
    if (current_.Get() == module) return;
    // The old module is deactivated while it is still the current one, and the new one is
    // activated after it has become current.
    if (BaseInputModule* old = current_.Get()) old->DeactivateModule();
    current_ = Ref<BaseInputModule>(module);
    if (module) module->ActivateModule();
}

void EventSystem::Update() {
    modules_.Prune();
    // A snapshot (kept between frames), as modules may come and go while they update.
    std::vector<Ref<BaseInputModule>>& modules = modulesSnapshot_;
    modules.assign(modules_.begin(), modules_.end());
    for (auto& m : modules) {
        if (m && m->IsActiveAndEnabled()) m->UpdateModule();
    }
    BaseInputModule* chosen = nullptr;
    for (auto& m : modules) {
        // Modules are tested again here because the updates above may have disabled or destroyed
        // some. The first one in list order that asks to be active wins.
        if (m && m->IsActiveAndEnabled() && m->IsModuleSupported() && m->ShouldActivateModule()) {
            chosen = m.Get();
            break;
        }
    }
    // With no request and no current module, the first supported one is taken. A current module
    // otherwise stays until another asks to take over.
    if (!chosen && !current_) {
        for (auto& m : modules) {
            if (m && m->IsActiveAndEnabled() && m->IsModuleSupported()) {
                chosen = m.Get();
                break;
            }
        }
    }
    if (chosen) ChangeModule(chosen);
    // The chosen module processes the frame it is chosen in, so the first
    // press of a run is not lost.
    if (BaseInputModule* m = current_.Get()) m->Process();
}

}  // namespace escape
