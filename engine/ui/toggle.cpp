/*
 * Changes the on state from clicks, submits or code; all of them end in SetIsOn, which ignores an
 * unchanged value and updates the graphic before raising the event.
 */
#include "engine/ui/toggle.h"

#include "engine/core/scene_object.h"

namespace escape {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (SceneObject* g = graphic.Get()) g->SetActive(isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !interactable || !IsActiveAndEnabled()) return;
    Flip();
}

void Toggle::OnSubmit(BaseEventData& eventData) {
    if (!interactable || !IsActiveAndEnabled()) return;
    eventData.Use();
    Flip();
}

}  // namespace escape
