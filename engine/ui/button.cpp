/*
 * Raises onClick from a click or a submit behind the same interactable check; only a submit calls
 * Use on its event.
 */
#include "engine/ui/button.h"

namespace escape {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnSubmit(BaseEventData& eventData) {
    if (!IsInteractable()) return;
    eventData.Use();
    onClick.Invoke();
}

}  // namespace escape
