#pragma once
// A plain button: a click with the primary button (or a submit) raises onClick
// while it is interactable.
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace escape {

class Button : public UIBehaviour, public IPointerClickHandler, public ISubmitHandler {
public:
    bool interactable = true;
    UiEvent<> onClick;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
};

}  // namespace escape
