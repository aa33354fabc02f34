#pragma once
// Makes the machine's object clickable while the state is active: a click
// sends Event to EventTarget. The pointer listener stays on the object; only
// its ray-cast filter and this action's handler come and go with the state.
#include <cstdint>

#include "engine/core/object.h"
#include "game/level/actions/vt_action.h"
#include "game/ui/rz_event_trigger_listener.h"

namespace escape {

class VTClickEvent : public VTAction {
public:
    VTSceneRef<FsmEventTarget> EventTarget;
    FsmEvent Event;

    void OnInit() override;
    void OnEnter() override;
    void OnExit() override;

    RZEventTriggerListener* Listener() const { return m_Listener.Get(); }

private:
    void onClick(SceneObject* go, PointerEventData& eventData);

    Ref<RZEventTriggerListener> m_Listener;
    uint64_t m_ClickConnection = 0;
};

}  // namespace escape
