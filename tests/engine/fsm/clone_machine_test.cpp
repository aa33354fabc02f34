// A copy of an object with a state machine runs its own copy of the machine,
// working on the copy's objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/clone.h"
#include "engine/core/run.h"
#include "engine/core/scene_file.h"
#include "engine/fsm/register_fsm_types.h"
#include "engine/fsm/state_machine.h"

namespace {

using escape::SceneObject;

// The machine reaches its objects in two ways: Lid through the variable "lid", Knob through a
// constant reference in the action. Cloning has to redirect both, so each has its own child to
// switch off.
constexpr const char* kScene = R"({"objects": [
  {"name": "Box", "components": [
    {"class": "StateMachine", "startState": "Idle",
     "variables": [{"name": "lid", "type": "object", "value": {"object": "Box/Lid"}}],
     "states": [
       {"name": "Idle", "transitions": [{"event": "OPEN", "to": "Open"}]},
       {"name": "Open", "actions": [
         {"class": "ActivateObject", "gameObject": {"var": "lid"}, "activate": false},
         {"class": "ActivateObject", "gameObject": {"object": "Box/Knob"}, "activate": false}]}]}],
   "children": [{"name": "Lid"}, {"name": "Knob"}]}
]})";

TEST(ClonedMachines, WorkOnTheCopysObjects) {
    escape::RegisterCoreTypes();
    escape::RegisterFsmTypes();
    escape::RunContext run;
    auto loaded = escape::LoadSceneDocument(nlohmann::json::parse(kScene), "Box.json", run.Scenes().Active().handle);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // Starts the original first, so the copy is taken from a machine that is already running.
    run.Step();
    SceneObject* box = run.Find("Box");
    ASSERT_NE(box, nullptr);
    SceneObject* copy = escape::CloneObject(box);
    ASSERT_NE(copy, nullptr);
    // Gives the copy's machine the step in which it starts and enters Idle; OPEN has a transition
    // only from there.
    run.Step();
    auto* machine = copy->GetComponent<escape::StateMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
    machine->SendEvent("OPEN");
    run.Step();
    EXPECT_EQ(machine->ActiveStateName(), "Open");
    // Looks the child up under the given object's own transform, so the same name yields the
    // copy's or the original's child. The result of Find is used unchecked, so the name must exist
    // in kScene.
    auto child = [](SceneObject* o, const char* name) { return o->GetTransform()->Find(name)->Owner(); };
    EXPECT_FALSE(child(copy, "Lid")->ActiveSelf()) << "the variable points at the copy's lid";
    EXPECT_FALSE(child(copy, "Knob")->ActiveSelf()) << "the constant points at the copy's knob";
    EXPECT_TRUE(child(box, "Lid")->ActiveSelf()) << "the original's objects are left alone";
    EXPECT_TRUE(child(box, "Knob")->ActiveSelf());
    // Only the copy was sent OPEN, so the original must still be waiting.
    EXPECT_EQ(box->GetComponent<escape::StateMachine>()->ActiveStateName(), "Idle");
}

}  // namespace
