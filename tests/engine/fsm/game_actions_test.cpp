// Actions of the kind a game writes on top of the package: they override the
// action steps, read their parameters from the scene and reach other machines.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"
#include "fsm_test_support.h"

using namespace escape;
using nlohmann::json;

namespace {

// Keeps its machine in its state when the object is switched off and on.
class KeepStateOnEnable : public FsmAction {
public:
    void OnInit() override { Machine()->SetRestartOnEnable(false); }
    void OnEnter() override { Finish(); }
};

// Listens for one event and switches another machine to a state.
class EventToOtherState : public FsmAction {
public:
    Ref<StateMachine> fsmComponent;
    FsmString stateName;
    FsmString listenerEvent;
    FsmBool eatEvents;

    void Reset() override {
        stateName = FsmString::None();
        listenerEvent = FsmString::None();
        eatEvents = false;
    }
    bool OnEvent(const FsmEventData& event) override {
        const std::string listen = Get(listenerEvent);
        if (listen.empty() || listen != event.name) return false;
        if (StateMachine* m = fsmComponent.Get()) m->SetState(Get(stateName));
        return Get(eatEvents);
    }
};

// Reads a sprite parameter the way an end-of-level action reads its picture.
class ReadPicture : public FsmAction {
public:
    FsmResource<Sprite> sprite;
    std::shared_ptr<Sprite> seen;
    void OnEnter() override {
        seen = Get(sprite);
        Finish();
    }
};

// Switches a machine at once when it runs, else makes the state its start.
void ChangeMachineState(StateMachine& m, const std::string& state) {
    if (m.Initialised())
        m.SetState(state);
    else
        m.SetStartState(state);
}

void RegisterGameActions() {
    static std::once_flag once;
    std::call_once(once, [] {
        fsmtest::RegisterTestTypes();
        ClassRegistry::Global().Register<KeepStateOnEnable>("KeepStateOnEnable").Base<FsmAction>();
        ClassRegistry::Global()
            .Register<EventToOtherState>("EventToOtherState")
            .Base<FsmAction>()
            .Field("FsmComponent", &EventToOtherState::fsmComponent)
            .Field("StateName", &EventToOtherState::stateName)
            .Field("listenerEvent", &EventToOtherState::listenerEvent)
            .Field("eatEvents", &EventToOtherState::eatEvents);
        ClassRegistry::Global().Register<ReadPicture>("ReadPicture").Base<FsmAction>().Field("sprite", &ReadPicture::sprite);
    });
}

json DoorObject(bool active = true) {
    return {{"name", "Door"},
            {"active", active},
            {"components",
             {{{"class", "StateMachine"},
               {"states", {{{"name", "Closed"}}, {{"name", "Open"}}, {{"name", "Locked"}}}}}}}};
}

struct ListenerCase {
    const char* listener;  // nullptr: left as none
    bool eat;
    const char* sent;
    const char* doorAfter;
    const char* lampAfter;
};

class EventToOtherStateCases : public ::testing::TestWithParam<ListenerCase> {};

TEST_P(EventToOtherStateCases, SwitchesTheOtherMachineAndConsumesOnlyWhenAsked) {
    escape::RunContext context;
    RegisterGameActions();
    const ListenerCase& c = GetParam();
    json action = {{"class", "EventToOtherState"},
                   {"FsmComponent", {{"object", "Door"}, {"component", "StateMachine"}}},
                   {"StateName", "Open"},
                   {"eatEvents", c.eat}};
    if (c.listener) action["listenerEvent"] = c.listener;
    auto roots = fsmtest::LoadObjects(
        {DoorObject(),
         {{"name", "Lamp"},
          {"components",
           {{{"class", "StateMachine"},
             {"states",
              {{{"name", "Off"}, {"actions", {action}}, {"transitions", {{{"event", "TAP"}, {"to", "On"}}}}},
               {{"name", "On"}}}}}}}}});
    ASSERT_EQ(roots.size(), 2u);
    StateMachine* door = roots[0]->GetComponent<StateMachine>();
    StateMachine* lamp = roots[1]->GetComponent<StateMachine>();
    context.Step();
    ASSERT_EQ(lamp->ActiveStateName(), "Off");
    lamp->SendEvent(c.sent);
    EXPECT_EQ(door->ActiveStateName(), c.doorAfter);
    EXPECT_EQ(lamp->ActiveStateName(), c.lampAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventToOtherStateCases,
    ::testing::Values(ListenerCase{"TAP", true, "TAP", "Open", "Off"},     // consumed: no transition of its own
                      ListenerCase{"TAP", false, "TAP", "Open", "On"},     // not consumed: the transition follows
                      ListenerCase{"TAP", true, "OTHER", "Closed", "Off"}, // another event changes nothing
                      ListenerCase{nullptr, true, "TAP", "Closed", "On"},  // no listener event: consumes nothing
                      ListenerCase{"", true, "TAP", "Closed", "On"}));

TEST(GameActions, ActionClearingRestartOnEnableKeepsTheStateAcrossReenabling) {
    escape::RunContext context;
    RegisterGameActions();
    StateMachine* m = fsmtest::LoadMachine(
        {{"states",
          {{{"name", "Init"},
            {"actions", {{{"class", "KeepStateOnEnable"}}}},
            {"transitions", {{{"event", "FINISHED"}, {"to", "Idle"}}}}},
           {{"name", "Idle"}, {"transitions", {{{"event", "GO"}, {"to", "Done"}}}}},
           {{"name", "Done"}}}}});
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->RestartOnEnable());  // the scene's value until the machine initialises
    context.Step();
    EXPECT_FALSE(m->RestartOnEnable());
    // Init finished on entering, and the state without actions finished too, so
    // the machine waits in Idle (no transition on FINISHED there).
    EXPECT_EQ(m->ActiveStateName(), "Idle");
    m->SendEvent("GO");
    ASSERT_EQ(m->ActiveStateName(), "Done");
    m->Owner()->SetActive(false);
    context.Step();
    m->Owner()->SetActive(true);
    context.Step();
    EXPECT_EQ(m->ActiveStateName(), "Done");
}

TEST(GameActions, ChangingTheStateOfAMachineNotYetStartedSetsItsStartState) {
    escape::RunContext context;
    RegisterGameActions();
    auto roots = fsmtest::LoadObjects(json::array({DoorObject(/*active=*/false)}));
    ASSERT_EQ(roots.size(), 1u);
    StateMachine* door = roots[0]->GetComponent<StateMachine>();
    ChangeMachineState(*door, "Locked");
    context.Step();
    EXPECT_FALSE(door->Initialised());
    EXPECT_EQ(door->ActiveStateName(), "");
    roots[0]->SetActive(true);
    context.Step();
    EXPECT_EQ(door->ActiveStateName(), "Locked");
    ChangeMachineState(*door, "Open");  // running now: at once
    EXPECT_EQ(door->ActiveStateName(), "Open");
}

enum class PictureHeld { Sprite, SceneObject, Nothing };

class ObjectVariableHoldingAResource : public ::testing::TestWithParam<PictureHeld> {};

TEST_P(ObjectVariableHoldingAResource, ReadsAsTheResourceOnlyWhenItHoldsOne) {
    escape::RunContext context;
    RegisterGameActions();
    StateMachine* m = fsmtest::LoadMachine(
        {{"variables", {{{"name", "picture"}, {"type", "object"}}}},
         {"states",
          {{{"name", "Wait"}, {"transitions", {{{"event", "GO"}, {"to", "Show"}}}}},
           {{"name", "Show"}, {"actions", {{{"class", "ReadPicture"}, {"sprite", {{"var", "picture"}}}}}}}}}});
    ASSERT_NE(m, nullptr);
    context.Step();
    auto picture = std::make_shared<Sprite>();
    // The action itself stores what the variable holds, as a game action would.
    FsmResource<Sprite> param = FsmResource<Sprite>::Var("picture");
    FsmObject objectParam = FsmObject::Var("picture");
    auto* reader = static_cast<ReadPicture*>(m->FindState("Show")->actions[0].get());
    switch (GetParam()) {
        case PictureHeld::Sprite: reader->Set(param, picture); break;
        case PictureHeld::SceneObject:
            reader->Set(param, picture);
            reader->Set(objectParam, Ref<SceneObject>(m->Owner()));  // replaces the sprite
            break;
        case PictureHeld::Nothing: break;
    }
    m->SendEvent("GO");
    ASSERT_EQ(m->ActiveStateName(), "Show");
    EXPECT_EQ(reader->seen, GetParam() == PictureHeld::Sprite ? picture : nullptr);
    EXPECT_EQ(reader->GetObject(objectParam), GetParam() == PictureHeld::SceneObject ? m->Owner() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectVariableHoldingAResource,
                         ::testing::Values(PictureHeld::Sprite, PictureHeld::SceneObject, PictureHeld::Nothing));

}  // namespace
