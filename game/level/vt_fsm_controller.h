#pragma once
// A registry of state machines for level scripts and scenes: machines added
// to it can be switched to a state through it. SP() is the last controller
// created in the run (none once it is destroyed).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/fsm/state_machine.h"

namespace escape {

class VTFsmController : public Component {
public:
    static VTFsmController* SP();

    // Refuses (false) a machine that is registered already.
    bool AddFsm(StateMachine* component);
    void RemoveFsm(StateMachine* component);
    // Switches a registered machine to `stateName`; others are ignored.
    void ChangeFSMState(StateMachine* component, const std::string& stateName);
    bool Contains(const StateMachine* component) const;

    void OnCreate() override;

private:
    // By the machine's instance id: an address may be reused once a machine is gone.
    std::unordered_map<uint64_t, Ref<StateMachine>> m_Maps;
};

}  // namespace escape
