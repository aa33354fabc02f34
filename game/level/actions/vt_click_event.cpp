#include "game/level/actions/vt_click_event.h"

#include "game/ui/rz_event_trigger_listener.h"

namespace escape {

void VTClickEvent::OnInit() { ReportMissing(EventTarget); }

void VTClickEvent::OnEnter() {
    m_Click.Attach(Owner(), [this](SceneObject* go, PointerEventData& eventData) { onClick(go, eventData); });
    Finish();
}

void VTClickEvent::onClick(SceneObject*, PointerEventData&) {
    if (EventTarget.IsMissing()) return;  // reported when the machine started; there is no one to tell
    SendChecked(EventTarget.value, Event);
}

void VTClickEvent::OnExit() { m_Click.Detach(); }

}  // namespace escape
