/*
 * Finds an object's listener or adds one, so repeated calls share the same delegates; null gives
 * null.
 */
#include "game/ui/rz_event_trigger_listener.h"

#include "engine/core/scene_object.h"

namespace escape {

RZEventTriggerListener* RZEventTriggerListener::Get(SceneObject* go) {
    if (!go) return nullptr;
    if (auto* listener = go->GetComponent<RZEventTriggerListener>()) return listener;
    return go->AddComponent<RZEventTriggerListener>();
}

}  // namespace escape
