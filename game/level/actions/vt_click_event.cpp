#include "game/level/actions/vt_click_event.h"

#include "game/ui/rz_event_trigger_listener.h"

namespace escape {

void VTClickEvent::OnInit() { ReportMissing(EventTarget); }

void VTClickEvent::OnEnter() {
    RZEventTriggerListener* listener = m_Listener.Get();
    if (!listener && Owner()) {
        listener = RZEventTriggerListener::Get(Owner());
        m_Listener = listener;
    }
    if (listener) {
        listener->RaycasetValid = true;
        if (m_ClickConnection) listener->OnClick.Disconnect(m_ClickConnection);
        m_ClickConnection =
            listener->OnClick.Connect([this](SceneObject* go, PointerEventData& eventData) { onClick(go, eventData); });
    }
    Finish();
}

void VTClickEvent::onClick(SceneObject*, PointerEventData&) {
    if (EventTarget.IsMissing()) return;  // reported when the machine started; there is no one to tell
    SendChecked(EventTarget.value, Event);
}

void VTClickEvent::OnExit() {
    if (RZEventTriggerListener* listener = m_Listener.Get()) {
        listener->RaycasetValid = false;
        listener->OnClick.Disconnect(m_ClickConnection);
    }
    m_ClickConnection = 0;
}

}  // namespace escape
