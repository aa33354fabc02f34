/*
 * Keeps a VTSchedule action in two places at once: in the run's RZSchedule, which calls tick, and
 * in its owner's VTScheduleCom, which finds it by id. Entering fills both, and Destroy and
 * unregister take it out of each separately, on exit or destruction. VTSchedulePause and
 * VTScheduleResume go through the component of their target object, so they reach just the timers
 * listed there.
 */
#include "game/level/actions/vt_schedule_actions.h"

#include <utility>

#include "engine/core/run.h"
#include "game/core/rz_schedule.h"

namespace escape {

namespace {
// Null when no run is current or it has no scheduler, so Destroy can still be called from the
// destructor while a run is going away.
RZSchedule* Scheduler() {
    RunContext* run = RunContext::CurrentOrNull();
    return run ? run->FindService<RZSchedule>() : nullptr;
}
}  // namespace

VTSchedule::~VTSchedule() {
    Destroy();
    unregister();
}

void VTSchedule::Reset() {
    ID = 0;
    Interval = 0.0f;
    Delay = 0.0f;
    Pasued = false;
    ExitRemove = true;
    Event = FsmEvent();
}

void VTSchedule::OnEnter() {
    VTScheduleCom* com = m_VTScheduleCom.Get();
    if (!com && Owner()) {
        com = Owner()->GetComponent<VTScheduleCom>();
        if (!com) com = Owner()->AddComponent<VTScheduleCom>();
        m_VTScheduleCom = com;
    }
    RZSchedule::SP().AddScheduleTimer(RZLoopHandler::Bind<&VTSchedule::tick>(this), this, Get(Interval), Get(Delay), -1,
                                      kPriority, Get(Pasued));
    m_TimerAdded = true;
    m_EventChecked = false;
    const int id = Get(ID);
    if (com) {
        if (com->Schedule(id, this)) {
            m_Registered = true;
            // The id as read now: ID may name a variable that holds another value by the time the
            // entry is removed.
            m_RegisteredID = id;
        } else if (com->Find(id) != this) {
            // Entered again while still listed (ExitRemove false) is the same timer, restarted.
            ReportBadData("the timer id " + std::to_string(id) + " is taken on " + Owner()->Path() +
                          " by another timer; this one runs but cannot be paused or resumed by its id");
        }
    }
    Finish();
}

void VTSchedule::tick(float) {
    // Checked once per entering: a timer may tick every frame.
    if (StateMachine* m = Machine(); m && !std::exchange(m_EventChecked, true) && !Event.IsNone() &&
                                     !TakesEvent(*m, Event.name))
        ReportBadData("no state of " + MachineName(*m) + " takes the timer's event \"" + Event.name + "\"");
    SendEvent(FsmEventTarget::Self(), Event);
}

void VTSchedule::OnExit() {
    // With ExitRemove false the timer goes on ticking after the state is left and stays listed
    // under its id.
    if (!Get(ExitRemove)) return;
    Destroy();
    unregister();
}

void VTSchedule::unregister() {
    if (!m_Registered) return;
    m_Registered = false;
    // Find guards an entry that has since passed to another timer under the same id; that one must
    // stay listed.
    if (VTScheduleCom* com = m_VTScheduleCom.Get(); com && com->Find(m_RegisteredID) == this)
        com->RemoveSchedule(m_RegisteredID);
}

void VTSchedule::Pause() {
    if (m_TimerAdded) RZSchedule::SP().PauseShcedule(RZLoopHandler::Bind<&VTSchedule::tick>(this), this);
}

void VTSchedule::Resume() {
    if (m_TimerAdded) RZSchedule::SP().ResumeShcedule(RZLoopHandler::Bind<&VTSchedule::tick>(this), this);
}

void VTSchedule::Destroy() {
    if (!m_TimerAdded) return;
    // Cleared first, so a second call, such as the destructor's after OnExit, does nothing.
    m_TimerAdded = false;
    if (RZSchedule* scheduler = Scheduler()) scheduler->RemoveSchedule(RZLoopHandler::Bind<&VTSchedule::tick>(this), this);
}

namespace {
void PauseOrResume(VTAction& action, const VTSceneRef<FsmOwnerDefault>& target, int id, bool pause) {
    SceneObject* object = action.GetOwnerDefaultTarget(target.value);
    if (!object) {
        if (!target.IsMissing()) action.ReportBadData("no target object");
        return;
    }
    if (VTScheduleCom* com = object->GetComponent<VTScheduleCom>()) {
        if (pause)
            com->Pause(id);
        else
            com->Resume(id);
    }
}
}  // namespace

void VTSchedulePause::OnInit() { ReportMissing(gameObject); }

void VTSchedulePause::OnEnter() {
    PauseOrResume(*this, gameObject, Get(ID), true);
    Finish();
}

void VTScheduleResume::OnInit() { ReportMissing(gameObject); }

void VTScheduleResume::OnEnter() {
    PauseOrResume(*this, gameObject, Get(ID), false);
    Finish();
}

}  // namespace escape
