/*
 * Keeps added machines under their instance ids and switches a machine's state after checking that
 * it is registered. The latest controller is held in a service slot of the run.
 */
#include "game/level/vt_fsm_controller.h"

#include "engine/core/run.h"

namespace escape {

namespace {
struct ControllerSlot {
    Ref<VTFsmController> m_SP;
};
}  // namespace

VTFsmController* VTFsmController::SP() { return RunContext::Current().Service<ControllerSlot>().m_SP.Get(); }

void VTFsmController::OnCreate() {
    m_Maps.reserve(64);
    RunContext::Current().Service<ControllerSlot>().m_SP = this;
}

bool VTFsmController::AddFsm(StateMachine* component) {
    if (!component) return false;
    // try_emplace leaves an existing entry as it is, and added is then false.
    auto [it, added] = m_Maps.try_emplace(component->InstanceId(), component);
    return added;
}

void VTFsmController::RemoveFsm(StateMachine* component) {
    if (component) m_Maps.erase(component->InstanceId());
}

void VTFsmController::ChangeFSMState(StateMachine* component, const std::string& stateName) {
    if (!Contains(component)) return;
    component->SetState(stateName);
}

bool VTFsmController::Contains(const StateMachine* component) const {
    if (!component) return false;
    auto it = m_Maps.find(component->InstanceId());
    // The stored reference must still lead to this very machine; a matching id alone is not
    // enough.
    return it != m_Maps.end() && it->second.Get() == component;
}

}  // namespace escape
