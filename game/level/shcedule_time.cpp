/*
 * Keeps a timer in the run's scheduler and turns its firing into a machine event. The bound onFire
 * and this component's pointer together name the timer, so starting, pausing, resuming and
 * removing must all pass the same pair.
 */
#include "game/level/shcedule_time.h"

#include "engine/core/run.h"
#include "game/core/rz_schedule.h"

namespace escape {

void ShceduleTime::OnStart() { fsm = GetComponent<StateMachine>(); }

void ShceduleTime::StartShcedule() {
    RZSchedule::SP().AddScheduleTimer(RZLoopHandler::Bind<&ShceduleTime::onFire>(this), this, 0.0f, delay, 1,
                                      RZSchedule::DEFAULT_TIMER_PRIORITY, false);
}

void ShceduleTime::PauseShcedule() { RZSchedule::SP().PauseShcedule(RZLoopHandler::Bind<&ShceduleTime::onFire>(this), this); }

void ShceduleTime::ResumeShcedule() {
    RZSchedule::SP().ResumeShcedule(RZLoopHandler::Bind<&ShceduleTime::onFire>(this), this);
}

void ShceduleTime::onFire(float dlt) {
    delay = dlt;
    if (StateMachine* machine = fsm.Get()) machine->SendEvent(kEndEvent);
}

void ShceduleTime::OnDestroy() {
    // FindService can return null, so destruction also works in a run without a scheduler.
    if (auto* scheduler = RunContext::Current().FindService<RZSchedule>())
        scheduler->RemoveSchedule(RZLoopHandler::Bind<&ShceduleTime::onFire>(this), this);
}

}  // namespace escape
