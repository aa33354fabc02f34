/*
 * Actions that change the target object: its activity, a component's enabled flag, its sprite, or
 * its position, at once or over time. Those that can reset on exit keep a lifetime handle to what
 * they touched, so an object destroyed in between is skipped. MovePosition holds its target the
 * same way and moves between two points fixed on entering.
 */
#include "engine/core/run.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"
#include "engine/render/sprite_renderer.h"

namespace escape {

void ActivateObject::OnEnter() {
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    if (target) {
        target->SetActive(Get(activate));
        touched_ = Ref<SceneObject>(target);
    } else {
        LogWarning("no object to activate");
    }
    Finish();
}

void ActivateObject::OnExit() {
    // The reset sets the opposite of activate as it reads now, not the earlier state: with
    // activate true, an object that was already active ends up inactive.
    if (resetOnExit && touched_) touched_->SetActive(!Get(activate));
    touched_.Reset();
}

void SetComponentEnabled::OnEnter() {
    // Finished up front, so the early return below also leaves the action finished.
    Finish();
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    const std::string className = Get(component);
    Component* c = target ? target->GetComponentByClass(className) : nullptr;
    if (!c) {
        LogWarning("no component \"" + className + "\" on " + (target ? target->Path() : std::string("(no object)")));
        return;
    }
    c->SetEnabled(Get(enable));
    touched_ = Ref<Component>(c);
}

void SetComponentEnabled::OnExit() {
    if (resetOnExit && touched_) touched_->SetEnabled(!Get(enable));
    touched_.Reset();
}

void SetSprite::OnEnter() {
    Finish();
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    SpriteRenderer* renderer = target ? target->GetComponent<SpriteRenderer>() : nullptr;
    if (!renderer) {
        LogWarning("no sprite renderer on " + (target ? target->Path() : std::string("(no object)")));
        return;
    }
    renderer->sprite = Get(sprite);
}

void SetPosition::Apply() {
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    if (!target) return;
    Transform* t = target->GetTransform();
    // Without a vector the current position is the base, so unset axes keep their values: (1, 2,
    // 3) with only x set to 5 gives (5, 2, 3).
    Vec3 p = vector.IsNone() ? (local ? t->LocalPosition() : t->Position()) : Get(vector);
    if (!x.IsNone()) p.x = Get(x);
    if (!y.IsNone()) p.y = Get(y);
    if (!z.IsNone()) p.z = Get(z);
    if (local)
        t->SetLocalPosition(p);
    else
        t->SetPosition(p);
}

void SetPosition::OnEnter() {
    Apply();
    if (!everyFrame) Finish();
}

void SetPosition::OnUpdate() { Apply(); }

void MovePosition::Place(float t) {
    SceneObject* target = target_.Get();
    if (!target) return;
    Vec3 p = Lerp(from_, goal_, t);
    if (local)
        target->GetTransform()->SetLocalPosition(p);
    else
        target->GetTransform()->SetPosition(p);
}

void MovePosition::OnEnter() {
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    target_ = Ref<SceneObject>(target);
    if (!target) {
        Finish();
        return;
    }
    Transform* t = target->GetTransform();
    from_ = local ? t->LocalPosition() : t->Position();
    goal_ = Get(to);
    duration_ = Get(time);
    startedAt_ = RunContext::Current().GetTime().time;
    // A zero or negative time jumps straight to the goal; OnUpdate divides by the duration and
    // needs a positive one.
    if (duration_ <= 0) {
        Place(1);
        Finish();
        SendEvent(FsmEventTarget::Self(), finishEvent);
    }
}

void MovePosition::OnUpdate() {
    // A target that has gone ends the move without sending finishEvent, as does a target missing
    // on entering.
    if (!target_) {
        Finish();
        return;
    }
    // 1.5 seconds into a 2 second move gives 0.75. A late frame at 2.5 seconds gives 1.25, which
    // is placed at 1 so it cannot overshoot, and then ends the move.
    float t = static_cast<float>((RunContext::Current().GetTime().time - startedAt_) / duration_);
    Place(Clamp01(t));
    if (t >= 1) {
        Finish();
        SendEvent(FsmEventTarget::Self(), finishEvent);
    }
}

}  // namespace escape
