#pragma once
// What a clickable state needs of its object's pointer listener: found (or
// added) once and kept, its ray-cast filter opened and one click handler
// connected while the state is active, both undone when it is left.
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "game/ui/rz_event_trigger_listener.h"

namespace escape {

class VTClickHook {
public:
    using Handler = std::function<void(SceneObject*, PointerEventData&)>;

    // Entering the state: the object takes clicks, each going to `handler`
    // (a second entry replaces the first handler).
    void Attach(SceneObject* owner, Handler handler) {
        RZEventTriggerListener* listener = m_Listener.Get();
        if (!listener && owner) {
            listener = RZEventTriggerListener::Get(owner);
            m_Listener = listener;
        }
        if (!listener) return;
        listener->RaycasetValid = true;
        if (m_Connection) listener->OnClick.Disconnect(m_Connection);
        m_Connection = listener->OnClick.Connect(std::move(handler));
    }
    // Leaving it: the object takes no clicks and the handler is gone.
    void Detach() {
        if (RZEventTriggerListener* listener = m_Listener.Get()) {
            listener->RaycasetValid = false;
            listener->OnClick.Disconnect(m_Connection);
        }
        m_Connection = 0;
    }
    RZEventTriggerListener* Listener() const { return m_Listener.Get(); }

private:
    Ref<RZEventTriggerListener> m_Listener;
    uint64_t m_Connection = 0;
};

}  // namespace escape
