#pragma once
// The package's stock actions, named by what they do. Their fields carry the
// names used in scene files; their defaults are the member initialisers.
#include <memory>
#include <string>

#include "engine/fsm/fsm_action.h"
#include "engine/render/sprite.h"

namespace escape {

// --- Objects -------------------------------------------------------------

// Sets an object active or inactive; with resetOnExit the opposite is set
// when the state is left.
class ActivateObject : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    FsmBool activate = true;
    bool resetOnExit = false;
    void OnEnter() override;
    void OnExit() override;
private:
    Ref<SceneObject> touched_;
};

// Enables or disables a component of an object, found by its class name.
class SetComponentEnabled : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    FsmString component;
    FsmBool enable = true;
    bool resetOnExit = false;
    void OnEnter() override;
    void OnExit() override;
private:
    Ref<Component> touched_;
};

// Sets the sprite of the object's sprite renderer: a path, or an object
// variable holding a sprite.
class SetSprite : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    FsmResource<Sprite> sprite;
    void OnEnter() override;
};

// Sets a position: the whole vector and/or single axes (none leaves the axis).
class SetPosition : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    FsmVector3 vector = FsmVector3::None();
    FsmFloat x = FsmFloat::None();
    FsmFloat y = FsmFloat::None();
    FsmFloat z = FsmFloat::None();
    bool local = false;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
private:
    void Apply();
};

// Moves an object to a position in `time` seconds (straight, even speed),
// then sends `finishEvent` and finishes.
class MovePosition : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    FsmVector3 to;
    FsmFloat time = 1.0f;
    bool local = false;
    FsmEvent finishEvent;
    void OnEnter() override;
    void OnUpdate() override;
private:
    void Place(float t);
    Ref<SceneObject> target_;
    Vec3 from_;
    Vec3 goal_;
    double startedAt_ = 0;
    float duration_ = 0;
};

// Plays an animator state on the object (enabling the animator when it is
// off): layer none means the first layer that has the state, time none lets
// the animator choose. With everyFrame it plays again every frame.
class PlayAnimation : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    FsmString stateName;
    FsmInt layer = FsmInt::None();
    FsmFloat normalizedTime = FsmFloat::None();
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
private:
    void Play();
};

// Calls a method that the component's class registered for data (see
// ClassBuilder::Method) on the component of that class on the target, with no
// argument or one. A class or method that is not registered, or an argument
// the method does not take, fails the scene when it is read.
class CallMethod : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    std::string component;  // the registered class name
    std::string method;
    FsmArgument argument;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
    bool CheckLoaded(std::string& error) const override;
private:
    void Call();
};

// --- Events and time -------------------------------------------------------

// While the state is active, a click (a tap) on the object sends the event.
// It finishes on entering; the object stays clickable until the state is left.
class ClickEvent : public FsmAction {
public:
    FsmOwnerDefault gameObject;
    FsmEventTarget eventTarget;
    FsmEvent sendEvent;
    void OnEnter() override;
    void OnExit() override;
private:
    Ref<Component> relay_;
    uint64_t connection_ = 0;
};

// Sends an event to a target, at once or after a delay (while the state stays active).
class SendEventAction : public FsmAction {
public:
    FsmEventTarget eventTarget;
    FsmEvent sendEvent;
    FsmFloat delay = 0.0f;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
private:
    double dueAt_ = 0;
};

// Waits `time` seconds of game time (or real time), then sends `finishEvent` and finishes.
class Wait : public FsmAction {
public:
    FsmFloat time = 1.0f;
    FsmEvent finishEvent;
    bool realTime = false;
    void OnEnter() override;
    void OnUpdate() override;
private:
    double Now() const;
    double startedAt_ = 0;
};

// Sends an event to its own machine on the next frame.
class NextFrameEvent : public FsmAction {
public:
    FsmEvent sendEvent;
    void OnEnter() override;
    void OnUpdate() override;
private:
    uint64_t enteredFrame_ = 0;
};

// --- Variables ---------------------------------------------------------------

class SetIntValue : public FsmAction {
public:
    FsmInt intVariable = FsmInt::None();
    FsmInt intValue = 0;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

class IntAdd : public FsmAction {
public:
    FsmInt intVariable = FsmInt::None();
    FsmInt add = 1;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

// Sends `equal`, `lessThan` or `greaterThan` by comparing integer1 with integer2.
class IntCompare : public FsmAction {
public:
    FsmInt integer1 = 0;
    FsmInt integer2 = 0;
    FsmEvent equal;
    FsmEvent lessThan;
    FsmEvent greaterThan;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
private:
    void Compare();
};

class SetFloatValue : public FsmAction {
public:
    FsmFloat floatVariable = FsmFloat::None();
    FsmFloat floatValue = 0.0f;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

class SetBoolValue : public FsmAction {
public:
    FsmBool boolVariable = FsmBool::None();
    FsmBool boolValue = false;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

// Sends `isTrue` or `isFalse` by the value of boolVariable.
class BoolTest : public FsmAction {
public:
    FsmBool boolVariable = false;
    FsmEvent isTrue;
    FsmEvent isFalse;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
private:
    void Test();
};

class SetStringValue : public FsmAction {
public:
    FsmString stringVariable = FsmString::None();
    FsmString stringValue;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

// Sends `equalEvent` or `notEqualEvent` and stores the result.
class StringCompare : public FsmAction {
public:
    FsmString stringVariable;
    FsmString compareTo;
    FsmEvent equalEvent;
    FsmEvent notEqualEvent;
    FsmBool storeResult = FsmBool::None();
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
private:
    void Compare();
};

}  // namespace escape
