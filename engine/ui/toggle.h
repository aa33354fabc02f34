#pragma once
// An on/off switch: a click with the primary button flips it; the graphic
// object (a check mark, an open door) is shown while it is on.
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace escape {

class Toggle : public UIBehaviour, public IPointerClickHandler, public ISubmitHandler {
public:
    bool isOn = false;
    bool interactable = true;
    Ref<SceneObject> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void Flip() { SetIsOn(!isOn); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override { ShowGraphic(); }

private:
    void ShowGraphic();
};

}  // namespace escape
