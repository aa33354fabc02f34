/*
 * Plays animator states for level machines, either running on or frozen in a pose. The actions
 * report an unresolved scene reference in OnInit, then find the animator on entry through
 * AnimatorOf. VTAnimatorPlay keeps that animator so OnUpdate can play the state again, while the
 * two stopping actions share Freeze and finish at once, with or without an animator.
 */
#include "game/level/actions/vt_animator_actions.h"

namespace escape {

namespace {
// The target's animator, or nullptr with the reason reported.
Animator* AnimatorOf(VTAction& action, const VTSceneRef<FsmOwnerDefault>& target) {
    SceneObject* object = action.GetOwnerDefaultTarget(target.value);
    if (!object) {
        // A missing reference was already reported in OnInit, so a second line with another text
        // is avoided.
        if (!target.IsMissing()) action.ReportBadData("no target object");
        return nullptr;
    }
    Animator* animator = object->GetComponent<Animator>();
    if (!animator) action.ReportBadData("the object " + object->Path() + " has no animator");
    return animator;
}

// A failed Play is only reported and the caller carries on. The layer is named only when one was
// chosen: 2 adds " on layer 2", -1 adds nothing.
void PlayOrReport(VTAction& action, Animator& animator, const std::string& state, int layer, float time) {
    if (!animator.Play(state, layer, time))
        action.ReportBadData("the animator of " + (animator.Owner() ? animator.Owner()->Path() : std::string("?")) +
                             " has no state \"" + state + "\"" +
                             (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
}

// Plays the pose and switches the animator off, so the object stays in it.
void Freeze(VTAction& action, Animator& animator, const std::string& state, int layer, float time) {
    PlayOrReport(action, animator, state, layer, time);
    // A zero step applies the pose without moving time on. It has to come before the animator is
    // disabled, or the object could keep its old pose.
    animator.Update(0);
    animator.SetEnabled(false);
}
}  // namespace

void VTAnimatorPlay::Reset() {
    gameObject = VTSceneRef<FsmOwnerDefault>();
    stateName = FsmString::None();
    layer = FsmInt::None();
    normalizedTime = FsmFloat::None();
    everyFrame = false;
}

void VTAnimatorPlay::OnInit() { ReportMissing(gameObject); }

// Reads the parameters on each call, so with everyFrame a changed value counts from the next
// frame. Does nothing once the animator is gone.
void VTAnimatorPlay::play() {
    Animator* animator = m_Animator.Get();
    if (!animator) return;
    PlayOrReport(*this, *animator, Get(stateName), layer.IsNone() ? -1 : Get(layer),
                 normalizedTime.IsNone() ? Animator::kDefaultTime : Get(normalizedTime));
}

void VTAnimatorPlay::OnEnter() {
    Animator* animator = AnimatorOf(*this, gameObject);
    m_Animator = animator;
    if (!animator) {
        // Finishes even with everyFrame set, since there is nothing to play again.
        Finish();
        return;
    }
    // An earlier VTAnimatorStop or VTAnimatorStopStart leaves the animator disabled, and the state
    // would not run on without this.
    if (!animator->Enabled()) animator->SetEnabled(true);
    play();
    if (!everyFrame) Finish();
}

void VTAnimatorPlay::OnUpdate() { play(); }

void VTAnimatorStop::OnInit() { ReportMissing(gameObject); }

void VTAnimatorStop::OnEnter() {
    // No time given means 0 here, not the animator's default as in VTAnimatorPlay.
    if (Animator* animator = AnimatorOf(*this, gameObject))
        Freeze(*this, *animator, Get(stateName), layer.IsNone() ? -1 : Get(layer),
               normalizedTime.IsNone() ? 0.0f : Get(normalizedTime));
    Finish();
}

void VTAnimatorStopStart::OnInit() { ReportMissing(gameObject); }

void VTAnimatorStopStart::OnEnter() {
    if (Animator* animator = AnimatorOf(*this, gameObject))
        Freeze(*this, *animator, Get(stateName), layer.IsNone() ? -1 : Get(layer), 0.0f);
    Finish();
}

}  // namespace escape
