#pragma once
// Level 6: a climbing figure with a camera that follows its height; Move()
// lets the rope ("sc_sw6_dl") fall, after which the fallen pieces take over.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite_renderer.h"

namespace escape {

class PlayerAniManager_6Level : public Component {
public:
    Ref<Animator> Ani;
    Ref<SpriteRenderer> render;
    Ref<StateMachine> fsm;
    Ref<Transform> dl, shuai, ldyw, footBtn;
    Ref<SceneObject> MainCamera;
    bool isDown = false;
    bool Die = true;

    void Move() { isDown = true; }
    void StartAni();
    void PauseAni();
    void Onclick();

    void OnStart() override;
    void OnLateUpdate() override;
};

}  // namespace escape
