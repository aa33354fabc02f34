/*
 * Actions that send an event at once, after a time, or on a later frame. The timed ones note the
 * clock or frame on entering and compare against it on each update.
 */
#include "engine/core/run.h"
#include "engine/fsm/state_machine.h"
#include "engine/fsm/stock_actions.h"

namespace escape {

void SendEventAction::OnEnter() {
    float d = Get(delay);
    if (d > 0) {
        dueAt_ = RunContext::Current().GetTime().time + d;
        return;
    }
    SendEvent(eventTarget, sendEvent);
    if (!everyFrame) Finish();
}

void SendEventAction::OnUpdate() {
    if (Get(delay) > 0) {
        // The tolerance absorbs rounding in the summed clock: for an event due at 1.0, a clock of
        // 0.9999999999 counts as due instead of costing another frame.
        if (RunContext::Current().GetTime().time + 1e-9 < dueAt_) return;
        Finish();
        SendEvent(eventTarget, sendEvent);
        return;
    }
    SendEvent(eventTarget, sendEvent);
}

double Wait::Now() const {
    const Time& t = RunContext::Current().GetTime();
    return realTime ? t.realtimeSinceStartup : t.time;
}

void Wait::OnEnter() {
    startedAt_ = Now();
    if (Get(time) <= 0) {
        Finish();
        SendEvent(FsmEventTarget::Self(), finishEvent);
    }
}

void Wait::OnUpdate() {
    if (Now() - startedAt_ + 1e-9 < Get(time)) return;
    Finish();
    SendEvent(FsmEventTarget::Self(), finishEvent);
}

void NextFrameEvent::OnEnter() { enteredFrame_ = RunContext::Current().Frames().FrameCount(); }

void NextFrameEvent::OnUpdate() {
    // An update within the frame of entering sends nothing; the count must have moved on.
    if (RunContext::Current().Frames().FrameCount() <= enteredFrame_) return;
    Finish();
    SendEvent(FsmEventTarget::Self(), sendEvent);
}

}  // namespace escape
