#include "game/ui/rz_button_scale.h"

#include "engine/core/scene_object.h"
#include "engine/ui/material.h"
#include "game/core/rz_schedule.h"

namespace escape {

void RZButtonScale::OnCreate() {
    if (m_image) return;
    Image* image = GetComponent<Image>();
    m_image = Ref<Image>(image);
    if (image) image->material = Material::Create(std::string(Material::kDefaultUiShader));
}

void RZButtonScale::OnEnable() {
    m_isDown = false;
    if (m_isLongPress) AddHoldStep();
}

void RZButtonScale::OnDisable() {
    m_isDown = false;
    // Removed whether or not the flag changed meanwhile: the scheduler must
    // never keep a step of a disabled (or destroyed) button.
    RemoveHoldStep();
}

void RZButtonScale::AddHoldStep() {
    if (holdRegistered_) return;
    RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&RZButtonScale::HoldStep>(this), this, false);
    holdRegistered_ = true;
}

void RZButtonScale::RemoveHoldStep() {
    if (!holdRegistered_) return;
    RZSchedule::SP().RemoveSchedule(RZLoopHandler::Bind<&RZButtonScale::HoldStep>(this), this);
    holdRegistered_ = false;
}

void RZButtonScale::SetisLongPress(bool value) {
    m_isLongPress = value;
    if (!IsActiveAndEnabled()) return;
    if (value)
        AddHoldStep();
    else
        RemoveHoldStep();
}

void RZButtonScale::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !m_Interactable) return;
    GetTransform()->SetLocalScale({scale, scale, 1});
    m_isDown = true;
}

void RZButtonScale::OnPointerUp(PointerEventData& eventData) {
    // A press that was taken always ends with its release, even when the
    // button stopped being interactable meanwhile; otherwise it would stay
    // enlarged and a long-press button would repeat for ever.
    if (eventData.button != InputButton::Left || (!m_Interactable && !m_isDown)) return;
    GetTransform()->SetLocalScale({1, 1, 1});
    m_isDown = false;
}

void RZButtonScale::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !m_Interactable) return;
    onClick.Invoke();
}

void RZButtonScale::HoldStep(float) {
    if (m_isDown) onLongPress.Invoke();
}

void RZButtonScale::Setinteractable(bool value) {
    if (value == m_Interactable) return;
    m_Interactable = value;
    if (Image* image = m_image.Get()) image->GetOrCreateMaterial()->SetGreyMode(!value);
}

}  // namespace escape
