#pragma once
// Animator actions: play a state (again every frame if asked), or freeze the
// object in a pose of a state with its animator switched off.
#include "engine/anim/animator.h"
#include "game/level/actions/vt_action.h"

namespace escape {

// Enables the target's animator if it is off and plays stateName on layer
// (none: -1, the first layer that has it) from normalizedTime (none: the
// animator chooses); with everyFrame it plays again each frame and never finishes.
class VTAnimatorPlay : public VTAction {
public:
    VTSceneRef<FsmOwnerDefault> gameObject;
    FsmString stateName;
    FsmInt layer;
    FsmFloat normalizedTime;
    bool everyFrame = false;

    void Reset() override;
    void OnInit() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void play();
    Ref<Animator> m_Animator;
};

// Plays stateName on layer (none: -1) at normalizedTime (none: 0), applies the
// pose at once and disables the animator: the object is frozen in that pose.
class VTAnimatorStop : public VTAction {
public:
    VTSceneRef<FsmOwnerDefault> gameObject;
    FsmString stateName;
    FsmInt layer = FsmInt::None();
    FsmFloat normalizedTime = FsmFloat::None();

    void OnInit() override;
    void OnEnter() override;
};

// VTAnimatorStop at time 0: frozen on the first frame of stateName.
class VTAnimatorStopStart : public VTAction {
public:
    VTSceneRef<FsmOwnerDefault> gameObject;
    FsmString stateName;
    FsmInt layer = FsmInt::None();

    void OnInit() override;
    void OnEnter() override;
};

}  // namespace escape
