/*
 * The components are tied together by references set from outside. Collider1_Level22 writes into
 * the mover it points to, Qiang_Level22 only reads its mover's position, and Random_Level22 works
 * on its own children.
 */
#pragma once
// Level 22: a mover on five lanes dodging falling things, steered with two
// arrow buttons whose machines these components switch.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"

namespace escape {

class Move_Level22 : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> Spr;
    Ref<StateMachine> left;
    Ref<StateMachine> right;
    Ref<SceneObject> zs;
    // Lane number from 1 to 5, with 3 at x = 0. It is counted, not measured, so the starting value
    // has to match the object's place in the scene.
    int pos = 2;
    // The picture a move ends on: 2 normally, 3 after something has entered Collider1_Level22's
    // trigger.
    int sprit = 2;

    void StartCon(float a);
    void Show(int index);

    void OnTriggerEnter2D(Component& other) override;
    void OnTriggerStay2D(Component& other) override;

private:
    Routine MoveSteps(float a, int b);
    void Hit(SceneObject& other, float lowest, const char* ownState, bool logSteps);
    void BothArrows(const char* state);
};

class Collider1_Level22 : public Component {
public:
    Ref<Move_Level22> ins;

    void OnTriggerEnter2D(Component& other) override;
    void OnTriggerExit2D(Component& other) override;
};

class Qiang_Level22 : public Component {
public:
    Ref<Transform> move;
    Ref<StateMachine> left;
    Ref<StateMachine> right;

    void OnTriggerStay2D(Component& other) override;
    void OnTriggerExit2D(Component& other) override;
};

class Random_Level22 : public Component {
public:
    Ref<StateMachine> lbFsm;
    Ref<StateMachine> mvFsm;
    Ref<StateMachine> left;
    Ref<StateMachine> right;
    // Child index from the last Pick; before the first one, 0 makes the first child the one
    // destroyed.
    int desNum = 0;
    int time = 0;

    void RandomNum();

private:
    void DestroyChosen();
    void Pick();
};

}  // namespace escape
