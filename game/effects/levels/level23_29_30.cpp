/*
 * Small behaviours for three levels, independent of one another. Spawning and draining are endless
 * routines with waits between steps, the mover advances in OnUpdate, and the code entry advances
 * by one digit per call. The code and the health bar report their outcome by switching the state
 * machine on their own object.
 */
#include "game/effects/levels/level23_29_30.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite_renderer.h"
#include "game/effects/effects_random.h"
#include "game/effects/levels/level_helpers.h"

namespace escape {

void Spawn_Level23::OnStart() {
    item = GetTransform()->GetChild(0);
    StartRoutine(Spawning(), "Spawn");
}

Routine Spawn_Level23::Spawning() {
    for (;;) {
        Transform* tf = GetTransform();
        if (Transform* t = item.Get()) {
            // The first 12 children are the pictures; fewer in a smaller scene.
            const int pictures = static_cast<int>(std::min<size_t>(12, tf->ChildCount()));
            // The draw includes child 0, so the template's own picture can come up too.
            SceneObject* picture = tf->GetChild(static_cast<size_t>(EffectsRandomInt(0, pictures)))->Owner();
            if (SceneObject* copy = SpawnCopy(t->Owner(), tf)) {
                SetSpriteOf(copy, SpriteOf(picture));
                // SpawnCopy gives the copy the template's active state, so this shows it even when
                // the template itself is inactive.
                copy->SetActive(true);
            }
        }
        co_await WaitSeconds(0.5);
    }
}

void yfMove_Level23::OnUpdate() {
    Transform* tf = GetTransform();
    Vec3 p = tf->LocalPosition();
    // The speed is one unit per second: from x = 0 the object reaches 8.3 after about 8.3 s.
    p.x += FrameDelta();
    tf->SetLocalPosition(p);
    if (p.x >= 1.2f && p.x < 1.3f) {
        if (auto* r = Owner()->GetComponent<SpriteRenderer>()) r->sortingOrder = 24;
    }
    // For a copy made by a CopySpawner this returns it for reuse, and the next spawn resets its
    // position and sorting order.
    if (p.x >= 8.3f) DestroyAtFrameEnd(Owner());
}

// time counts the digits stored so far. "1", "1", "9" join to "119", switch to S 4 and leave time
// at 3; a wrong code switches to S 6 and sets time to 0, so the next digit starts a new code.
void Number_Level29::Number(std::string a) {
    if (time == 0) {
        str1 = std::move(a);
        time = 1;
        return;
    }
    if (time == 1) {
        str2 = std::move(a);
        time = 2;
        return;
    }
    if (time != 2) return;  // the code was found: later digits are ignored
    str3 = std::move(a);
    time = 3;
    const std::string code = str1 + str2 + str3;
    auto* machine = Owner()->GetComponent<StateMachine>();
    if (code == "119" || code == "911") {
        SwitchState(machine, "S 4");
    } else {
        SwitchState(machine, "S 6");
        time = 0;
    }
}

void Hp_Level30::OnStart() { val = Owner()->GetComponent<Slider>(); }

void Hp_Level30::StartCor() { StartRoutine(Drain(), "Drain"); }

// Takes 5 per step and stops at 0, waiting 1.2 s above 30 and 1.5 s from 30 down: 35 becomes 30
// after 1.2 s, then 25 after another 1.5 s.
Routine Hp_Level30::Drain() {
    for (;;) {
        Slider* s = val.Get();
        if (!s) co_return;
        const float v = s->Value();
        if (v <= 30) {
            co_await WaitSeconds(1.5);
            // The slider is looked up again because it may have gone during the wait, and its
            // value is read anew so that an Add made meanwhile still counts.
            if (Slider* now = val.Get()) now->SetValue(std::max(now->Value() - 5, 0.0f));
            Log::Info("0");
        } else if (v < 100) {
            co_await WaitSeconds(1.2);
            if (Slider* now = val.Get()) now->SetValue(std::max(now->Value() - 5, 0.0f));
            Log::Info("1");
        } else {
            // Full (or above): nothing to drain; look again next frame.
            co_await NextFrame{};
        }
    }
}

void Hp_Level30::Add() {
    Slider* s = val.Get();
    if (!s) return;
    s->SetValue(s->Value() + 5);
    if (s->Value() == 100) {
        // A drain step may be waiting already and would take 5 off the full bar; stopping the
        // routine prevents that.
        StopAllRoutines();
        SwitchState(Owner()->GetComponent<StateMachine>(), "S 2");
    }
}

}  // namespace escape
