#pragma once
// Turns pointer events on its scene object into calls of plain delegates, and
// is a ray-cast filter: while RaycasetValid is false the 2D ray caster does
// not see its object.
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/ui/event_handlers.h"
#include "game/ui/irz_raycast_filter.h"

namespace escape {

class RZEventTriggerListener : public Component,
                               public IPointerClickHandler,
                               public IPointerDownHandler,
                               public IPointerEnterHandler,
                               public IPointerExitHandler,
                               public IPointerUpHandler,
                               public IRZRaycastFilter {
public:
    // A call taking the listener's scene object and the event data; any number may be connected.
    using VoidDelegate1 = Signal<SceneObject*, PointerEventData&>;

    VoidDelegate1 OnClick;
    VoidDelegate1 OnDown;
    VoidDelegate1 OnEnter;
    VoidDelegate1 OnExit;
    VoidDelegate1 OnUp;
    bool RaycasetValid = true;

    // The listener on the object, added first when it has none.
    static RZEventTriggerListener* Get(SceneObject* go);

    void OnPointerClick(PointerEventData& eventData) override { OnClick(Owner(), eventData); }
    void OnPointerDown(PointerEventData& eventData) override { OnDown(Owner(), eventData); }
    void OnPointerEnter(PointerEventData& eventData) override { OnEnter(Owner(), eventData); }
    void OnPointerExit(PointerEventData& eventData) override { OnExit(Owner(), eventData); }
    void OnPointerUp(PointerEventData& eventData) override { OnUp(Owner(), eventData); }
    bool IsRaycastValid() override { return RaycasetValid; }
};

}  // namespace escape
