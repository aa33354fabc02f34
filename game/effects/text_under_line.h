#pragma once
// Draws an underline of "_" characters under the UI text on its object: a
// copy of the object, without this component, laid over it.
#include "engine/core/component.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text.h"

namespace escape {

class TextUnderLine : public Component {
public:
    Ref<Text> txt;
    Ref<EventTrigger> mEventTrigger;

    void CreateUnderLine();
    void AddTriggerListener();
    void TriggerCallBack(BaseEventData& data) { (void)data; }

    void OnStart() override;
};

}  // namespace escape
