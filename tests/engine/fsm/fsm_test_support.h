#pragma once
// Helpers shared by the state-machine tests: a recording action and loading
// a machine from scene text.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/fsm/state_machine.h"

namespace fsmtest {

// Every step of every TestStep action, as "tag.step" ("a.enter", "b.event:GO").
std::vector<std::string>& Steps();

// An action that records its steps; it finishes on entering or after a number
// of per-frame steps, and may consume one event or send one on entering.
class TestStep : public escape::FsmAction {
public:
    std::string tag;
    bool finishOnEnter = false;
    int finishAfterUpdates = 0;  // 0: never
    std::string consume;
    std::string sendOnEnter;
    void OnInit() override;
    void OnEnter() override;
    void OnUpdate() override;
    void OnExit() override;
    bool OnEvent(const escape::FsmEventData& event) override;

private:
    int updates_ = 0;
};

void RegisterTestTypes();

// Loads {"objects": [...]} into the run; fails the test on a load error.
std::vector<escape::SceneObject*> LoadObjects(const nlohmann::json& objects);
// One object named `name` carrying a machine with the given fields.
escape::StateMachine* LoadMachine(const nlohmann::json& machineFields, const std::string& name = "Box");

}  // namespace fsmtest
