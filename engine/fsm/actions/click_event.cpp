/*
 * Sends an event when the target object gets a left click. OnEnter finds or adds a relay component
 * there and connects to its signal; OnExit disconnects but leaves the relay in place, so later or
 * parallel actions can share it.
 */
#include "engine/core/signal.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"
#include "engine/ui/event_handlers.h"

namespace escape {

namespace {
// Put on a clicked object by ClickEvent; forwards the event system's clicks.
class FsmClickRelay : public Component, public IPointerClickHandler {
public:
    Signal<> clicked;
    void OnPointerClick(PointerEventData& eventData) override {
        if (eventData.button == InputButton::Left) clicked();
    }
};
}  // namespace

void ClickEvent::OnEnter() {
    Finish();
    SceneObject* target = GetOwnerDefaultTarget(gameObject);
    if (!target) {
        LogWarning("no object to click");
        return;
    }
    auto* relay = target->GetComponent<FsmClickRelay>();
    if (!relay) relay = target->AddComponent<FsmClickRelay>();
    relay_ = Ref<Component>(relay);
    // The slot captures this action, so it must not outlast it; OnExit removes it by the id kept
    // here.
    connection_ = relay->clicked.Connect([this] { SendEvent(eventTarget, sendEvent); });
}

void ClickEvent::OnExit() {
    // If the relay is gone, the cast yields null and there is nothing to disconnect.
    if (auto* relay = dynamic_cast<FsmClickRelay*>(relay_.Get())) relay->clicked.Disconnect(connection_);
    relay_.Reset();
    connection_ = 0;
}

}  // namespace escape
