/*
 * Answers a component's questions about its owner and forwards its changes to the current run:
 * enabling and execution order go to the object store, routines to the routine runner. Without an
 * owner, the name and tag are empty and the transform is nullptr.
 */
#include "engine/core/component.h"

#include "engine/core/class_registry.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

Transform* Component::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }

const std::string& Component::Name() const {
    // The function returns a reference, so the fallback string must outlive the call.
    static const std::string empty;
    return owner_ ? owner_->Name() : empty;
}

const std::string& Component::Tag() const {
    static const std::string empty;
    return owner_ ? owner_->Tag() : empty;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored in any case, but the store is told only while the component has an owner
    // and is not being destroyed.
    if (owner_ && !IsDestroyRequested()) RunContext::Current().Objects().OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && !IsDestroyRequested() && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("a routine could not start: the component on \"" + Name() + "\" is not active");
        return {};
    }
    return RunContext::Current().Routines().Start(this, std::move(routine), name);
}

void Component::StopRoutine(const RoutineHandle& handle) { RunContext::Current().Routines().Stop(handle); }
void Component::StopRoutine(std::string_view name) { RunContext::Current().Routines().StopByName(this, name); }
void Component::StopAllRoutines() { RunContext::Current().Routines().StopAll(this); }

void Component::SetExecutionOrder(int order) {
    if (executionOrder_ == order) return;
    executionOrder_ = order;
    // The order may be set while no run exists; the value is then just kept.
    if (auto* run = RunContext::CurrentOrNull()) run->Objects().OnExecutionOrderChanged();
}

const std::string& Component::ClassName() const {
    static const std::string empty;
    const ClassInfo* info = ClassRegistry::Global().ClassOf(*this);
    return info ? info->name : empty;
}

}  // namespace escape
