/*
 * Drives the animator mainly by enabling and disabling it: playing or resuming turns it on,
 * stopping turns it off. OnStart must find the animator first, since the other methods do nothing
 * to it while the reference is empty. The remembered clip name is what the completion and event
 * callbacks receive.
 */
#include "game/ui/rz_animator_ctrl.h"

namespace escape {

void RZAnimatorCtrl::OnStart() {
    Animator* animator = GetComponent<Animator>();
    m_animator = Ref<Animator>(animator);
    if (!animator) return;
    animator->SetEnabled(m_IsAutoPlay);
    if (m_IsAutoPlay) {
        animator->StartDefaultStates();
        m_clipName = animator->CurrentClipName(0);
    }
}

void RZAnimatorCtrl::Play(std::string name) { Play(name, 0, 0); }

void RZAnimatorCtrl::Play(const std::string& name, int layer, float normalizedTime) {
    m_clipName = name;
    Animator* animator = m_animator.Get();
    if (!animator) return;
    animator->Play(name, layer, normalizedTime);
    animator->SetEnabled(true);
}

void RZAnimatorCtrl::Stop() {
    if (Animator* animator = m_animator.Get()) animator->SetEnabled(false);
}

void RZAnimatorCtrl::Pasue() { Stop(); }

void RZAnimatorCtrl::Resume() {
    if (Animator* animator = m_animator.Get()) animator->SetEnabled(true);
}

void RZAnimatorCtrl::StopAt(const std::string& name, float normalizedTime) {
    Animator* animator = m_animator.Get();
    if (!animator) return;
    animator->Play(name, 0, normalizedTime);
    // A zero time step applies the sought frame without moving past it; this has to happen before
    // the animator is disabled.
    animator->Update(0);
    animator->SetEnabled(false);
}

void RZAnimatorCtrl::StopBegain(std::string name) { StopAt(name, 0); }
void RZAnimatorCtrl::StopEnd(std::string name) { StopAt(name, 1); }

void RZAnimatorCtrl::onRZAnimateComplete() {
    Animator* animator = m_animator.Get();
    if (!animator) return;
    if (animator->GetCurrentAnimatorStateInfo(0).loop) {
        if (onLoopComplete) onLoopComplete(m_clipName);
        return;
    }
    // Disabled before the callback, so that an onComplete which calls Play leaves the new clip
    // running.
    animator->SetEnabled(false);
    if (onComplete) onComplete(m_clipName);
}

void RZAnimatorCtrl::onRZEvent(std::string eventName) {
    if (onEvent) onEvent(m_clipName, eventName);
}

}  // namespace escape
