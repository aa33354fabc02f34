/*
 * Runs a lane game through routines, trigger callbacks and state switches. StartCon starts a timed
 * move and counts the lane, and MoveSteps gives the arrows back when it lands. The trigger
 * callbacks compare local positions to decide whether a falling thing is taken, passes by or ends
 * the mover, and whether an arrow changes state. Random_Level22 plays rounds over its children: a
 * picked child is removed by a later RandomNum call, until none is left.
 */
#include "game/effects/levels/level22.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/effects/effects_random.h"
#include "game/effects/levels/level_helpers.h"

namespace escape {

namespace {
constexpr float kLaneY = -2.765f;

float LocalX(const SceneObject& o) { return o.GetTransform()->LocalPosition().x; }
float LocalY(const SceneObject& o) { return o.GetTransform()->LocalPosition().y; }
}  // namespace

// An index outside Spr keeps the current picture, so sprit may name a picture that was not
// assigned.
void Move_Level22::Show(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Spr.size()) return;
    SetSpriteOf(Owner(), Spr[static_cast<size_t>(index)]);
}

// The routine takes sprit by value, so a trigger during the move does not alter its last picture.
// pos is updated after the start, yet MoveSteps reads it only after two waits of 0.2 s and sees
// the new lane: from lane 2 with a > 0 it finds 3.
void Move_Level22::StartCon(float a) {
    StartRoutine(MoveSteps(a, sprit), "Move");
    if (a < 0) pos = std::max(pos - 1, 1);
    if (a > 0) pos = std::min(pos + 1, 5);
}

Routine Move_Level22::MoveSteps(float a, int b) {
    const int frames[3] = {0, 1, b};
    for (int step = 0; step < 3; ++step) {
        if (step > 0) co_await WaitSeconds(0.2);
        Show(frames[step]);
        Transform* tf = GetTransform();
        tf->SetLocalPosition({tf->Position().x + a, kLaneY, 0});
    }
    // Lane 3 is set to exactly x = 0, clearing the rounding that repeated float additions can
    // leave; Hit and Qiang_Level22 compare x values exactly.
    if (pos == 3) GetTransform()->SetLocalPosition({0, kLaneY, 0});
    // The arrows come back, but not the one pointing off the lanes.
    if (pos == 1) SwitchState(right.Get(), "S 2");
    else if (pos == 5) SwitchState(left.Get(), "S 2");
    else BothArrows("S 2");
    StopAllRoutines();
}

void Move_Level22::BothArrows(const char* state) {
    SwitchState(left.Get(), state);
    SwitchState(right.Get(), state);
}

void Move_Level22::OnTriggerEnter2D(Component& other) {
    SceneObject& o = *other.Owner();
    if (!o.CompareTag("dlw")) return;
    // The limit lies just under the 1.29 that Qiang_Level22 takes as the distance to a
    // neighbouring lane, so an object one lane away is ignored.
    if (std::fabs(LocalX(*Owner()) - LocalX(o)) > 1.28f) return;
    DestroyAtFrameEnd(&o);
    if (SceneObject* shown = zs.Get()) {
        shown->GetTransform()->SetLocalPosition(GetTransform()->LocalPosition());
        // Activation precedes the switch: SwitchState initialises a fresh machine only when it is
        // active, and otherwise the start state could later replace S2.
        shown->SetActive(true);
        SwitchState(shown->GetComponent<StateMachine>(), "S2");
    }
    DestroyAtFrameEnd(Owner());
}

// Stay callbacks repeat while the overlap lasts, so Hit tests the height again until the thing has
// fallen far enough.
void Move_Level22::OnTriggerStay2D(Component& other) {
    SceneObject& o = *other.Owner();
    if (o.CompareTag("lb")) Hit(o, -1.6f, "S 3", false);
    else if (o.CompareTag("mn")) Hit(o, -1.7f, "S 5", true);
}

void Move_Level22::Hit(SceneObject& other, float lowest, const char* ownState, bool logSteps) {
    auto step = [&](int n) {
        if (logSteps) Log::Info(std::to_string(n));
    };
    step(1);
    const bool low = LocalY(other) <= lowest;
    const bool sameLane = LocalX(*Owner()) == LocalX(other);
    if (sameLane) {
        step(2);
        if (low) {
            step(3);
            DestroyAtFrameEnd(&other);
            SwitchState(Owner()->GetComponent<StateMachine>(), ownState);
            sprit = 2;
            BothArrows("S 4");
            step(4);
        }
    }
    if (low && !sameLane) {
        step(5);
        BothArrows("S 4");
        step(6);
    }
}

void Collider1_Level22::OnTriggerEnter2D(Component& other) {
    Move_Level22* mover = ins.Get();
    if (!mover || !(other.Owner()->CompareTag("lb") || other.Owner()->CompareTag("mn"))) return;
    mover->sprit = 3;
    mover->Show(3);
}

void Collider1_Level22::OnTriggerExit2D(Component& other) {
    Move_Level22* mover = ins.Get();
    if (!mover || !(other.Owner()->CompareTag("lb") || other.Owner()->CompareTag("mn"))) return;
    // Only the number changes here; the picture stays until the next Show, for instance the first
    // step of a move.
    mover->sprit = 2;
}

// With the mover at x = 0, an object at -1.29 switches the left machine to S 4 and one at 1.29 the
// right. Leaving the trigger puts both back to S 2.
void Qiang_Level22::OnTriggerStay2D(Component& other) {
    Transform* mover = move.Get();
    if (!mover || !other.Owner()->CompareTag("dlw")) return;
    const float mx = mover->LocalPosition().x;
    const float ox = LocalX(*other.Owner());
    // Exact comparisons: the lanes sit on exact multiples in the scene.
    if (mx > ox && mx - ox == 1.29f) SwitchState(left.Get(), "S 4");
    if (mx < ox && mx - ox == -1.29f) SwitchState(right.Get(), "S 4");
}

void Qiang_Level22::OnTriggerExit2D(Component& other) {
    if (!other.Owner()->CompareTag("dlw")) return;
    SwitchState(left.Get(), "S 2");
    SwitchState(right.Get(), "S 2");
}

void Random_Level22::DestroyChosen() {
    Transform* tf = GetTransform();
    if (desNum < 0 || static_cast<size_t>(desNum) >= tf->ChildCount()) return;
    // Removal is immediate because RandomNum may call Pick straight afterwards, and Pick must no
    // longer count this child.
    RunContext::Current().Objects().DestroyImmediate(tf->GetChild(static_cast<size_t>(desNum))->Owner());
}

void Random_Level22::Pick() {
    Transform* tf = GetTransform();
    if (tf->ChildCount() == 0) return;
    desNum = EffectsRandomInt(0, static_cast<int>(tf->ChildCount()));
    SwitchState(tf->GetChild(static_cast<size_t>(desNum))->Owner()->GetComponent<StateMachine>(), "S 2");
}

// Each call plays one round, chosen by the child count before any removal. Starting from six
// children, the calls see 6, 5, 4, 4, 3, 2 and 1: the count of 5 ends with lbFsm switched, and the
// last child's removal switches mvFsm.
void Random_Level22::RandomNum() {
    SwitchState(left.Get(), "S 2");
    SwitchState(right.Get(), "S 2");
    const size_t n = GetTransform()->ChildCount();
    if (n >= 6) {
        DestroyChosen();
        Pick();
    } else if (n == 5) {
        DestroyChosen();
        SwitchState(lbFsm.Get(), "S 2");
    } else if (n == 4 && time == 0) {
        // The previous pick was already destroyed at five children, so this round only picks; time
        // = 1 lets the next call with four destroy it.
        time = 1;
        Pick();
    } else if (n >= 2 && n <= 4 && time == 1) {
        DestroyChosen();
        Pick();
    } else if (n == 1) {
        DestroyChosen();
        SwitchState(mvFsm.Get(), "S 2");
    }
}

}  // namespace escape
