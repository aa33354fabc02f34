/*
 * Clicks and SetisDisable share ToggleStep, which swaps the sprite before raising onValueChange; a
 * click alone goes on to onClick, so a saved state can be restored without running click
 * listeners.
 */
#include "game/ui/rz_button_toggle.h"

namespace escape {

Image* RZButtonToggle::TheImage() {
    // Looked up on first use.
    if (!m_image) m_image = Ref<Image>(GetComponent<Image>());
    return m_image.Get();
}

void RZButtonToggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !m_interactable) return;
    m_isDisable = !m_isDisable;
    ToggleStep();
    onClick.Invoke(m_isDisable);
}

void RZButtonToggle::ToggleStep() {
    if (Image* image = TheImage()) image->SetOverrideSprite(m_isDisable ? m_disableSp : nullptr);
    onValueChange.Invoke(m_isDisable);
}

void RZButtonToggle::SetisDisable(bool value) {
    if (value == m_isDisable) return;
    m_isDisable = value;
    ToggleStep();
}

}  // namespace escape
