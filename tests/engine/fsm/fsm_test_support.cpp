/*
 * Records what state-machine actions do and loads machines from JSON for the tests. TestStep
 * appends each of its steps to one process-wide list, which tests read through Steps(). Loading
 * registers the types, empties that list and puts the objects into the current run, so a
 * RunContext must exist first.
 */
#include "fsm_test_support.h"

#include <mutex>

#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/fsm/register_fsm_types.h"

namespace fsmtest {

using namespace escape;

std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

void TestStep::OnInit() { Steps().push_back(tag + ".init"); }
void TestStep::OnEnter() {
    // The count starts anew on each entry, so a state entered again waits its full number of
    // updates.
    updates_ = 0;
    Steps().push_back(tag + ".enter");
    if (!sendOnEnter.empty()) SendEvent(FsmEventTarget::Self(), sendOnEnter);
    if (finishOnEnter) Finish();
}
void TestStep::OnUpdate() {
    Steps().push_back(tag + ".update");
    // With finishAfterUpdates at 2 the second update finishes; 0 or less never does.
    if (finishAfterUpdates > 0 && ++updates_ >= finishAfterUpdates) Finish();
}
void TestStep::OnExit() { Steps().push_back(tag + ".exit"); }
bool TestStep::OnEvent(const FsmEventData& event) {
    Steps().push_back(tag + ".event:" + event.name);
    // An empty consume matches nothing.
    return !consume.empty() && event.name == consume;
}

void RegisterTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterFsmTypes();
        ClassRegistry::Global()
            .Register<TestStep>("TestStep")
            .Base<FsmAction>()
            .Field("tag", &TestStep::tag)
            .Field("finishOnEnter", &TestStep::finishOnEnter)
            .Field("finishAfterUpdates", &TestStep::finishAfterUpdates)
            .Field("consume", &TestStep::consume)
            .Field("sendOnEnter", &TestStep::sendOnEnter);
    });
    // Outside the call_once, so each load starts with an empty record.
    Steps().clear();
}

std::vector<SceneObject*> LoadObjects(const nlohmann::json& objects) {
    RegisterTestTypes();
    RunContext& run = RunContext::Current();
    LoadResult result = LoadSceneDocument(nlohmann::json{{"objects", objects}}, "test.json",
                                          run.Scenes().Active().handle);
    // ASSERT_TRUE can't be used in a function that returns a value, so callers must check the
    // roots themselves.
    EXPECT_TRUE(result.ok) << result.error;
    return result.roots;
}

StateMachine* LoadMachine(const nlohmann::json& machineFields, const std::string& name) {
    nlohmann::json component = machineFields;
    component["class"] = "StateMachine";
    auto roots = LoadObjects(nlohmann::json::array({{{"name", name}, {"components", {component}}}}));
    return roots.empty() ? nullptr : roots[0]->GetComponent<StateMachine>();
}

}  // namespace fsmtest
