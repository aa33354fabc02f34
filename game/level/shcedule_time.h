#pragma once
// Sends "End" to the machine on its object once, `delay` seconds after
// StartShcedule(). For scenes and machines; the game's code does not call it.
#include "engine/core/component.h"
#include "engine/fsm/state_machine.h"

namespace escape {

class ShceduleTime : public Component {
public:
    static constexpr const char* kEndEvent = "End";

    Ref<StateMachine> fsm;  // the machine on this object, taken before the first frame
    float delay = 20;

    void StartShcedule();
    void PauseShcedule();
    void ResumeShcedule();

    void OnStart() override;
    // The scheduler holds this component as the timer's owner; it must not outlive it there.
    void OnDestroy() override;

private:
    void onFire(float dlt);
};

}  // namespace escape
