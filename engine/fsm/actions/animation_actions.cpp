/*
 * Starts an animator state on the target object when the action is entered, and again on each
 * update it receives.
 */
#include "engine/anim/animator.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"

namespace escape {

void PlayAnimation::Play() {
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    Animator* animator = target ? target->GetComponent<Animator>() : nullptr;
    if (!animator) {
        LogWarning("no animator on " + (target ? target->Path() : std::string("(no object)")));
        return;
    }
    if (!animator->Enabled()) animator->SetEnabled(true);
    // Unset is kept apart from zero: a layer or time of 0 is passed on as 0, an unset one as -1 or
    // kDefaultTime.
    const int onLayer = layer.IsNone() ? -1 : Get(layer);
    const float from = normalizedTime.IsNone() ? Animator::kDefaultTime : Get(normalizedTime);
    if (!animator->Play(Get(stateName), onLayer, from)) LogWarning("no animator state \"" + Get(stateName) + "\"");
}

void PlayAnimation::OnEnter() {
    Play();
    // Reached even when Play only logged a warning, so a missing animator does not hold the action
    // open.
    if (!everyFrame) Finish();
}

void PlayAnimation::OnUpdate() { Play(); }

}  // namespace escape
