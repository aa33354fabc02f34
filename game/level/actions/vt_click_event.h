#pragma once
// Makes the machine's object clickable while the state is active: a click
// sends Event to EventTarget. The pointer listener stays on the object; only
// its ray-cast filter and this action's handler come and go with the state.
#include "game/level/actions/vt_action.h"
#include "game/level/actions/vt_click_hook.h"

namespace escape {

class VTClickEvent : public VTAction {
public:
    VTSceneRef<FsmEventTarget> EventTarget;
    FsmEvent Event;

    void OnInit() override;
    void OnEnter() override;
    void OnExit() override;

    RZEventTriggerListener* Listener() const { return m_Click.Listener(); }

private:
    void onClick(SceneObject* go, PointerEventData& eventData);

    VTClickHook m_Click;
};

}  // namespace escape
