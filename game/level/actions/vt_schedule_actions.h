#pragma once
// Timers for level machines: VTSchedule starts a repeating scheduler timer
// that sends Event to its machine on every tick; VTSchedulePause and
// VTScheduleResume pause and resume one by its id on an object. The timers of
// an object are listed in its VTScheduleCom.
#include "engine/core/object.h"
#include "game/level/actions/vt_action.h"
#include "game/level/vt_schedule_com.h"

namespace escape {

class VTSchedule : public VTAction, public IVTSchedule {
public:
    static constexpr int32_t kPriority = 1000;

    FsmInt ID = 0;
    FsmFloat Interval = 0.0f;
    FsmFloat Delay = 0.0f;
    FsmBool Pasued = false;
    FsmBool ExitRemove = true;
    FsmEvent Event;

    // The timer is owned by this action; it leaves the scheduler with it.
    ~VTSchedule() override;

    void Reset() override;
    void OnEnter() override;
    void OnExit() override;

    void Pause() override;
    void Resume() override;
    void Destroy() override;

    VTScheduleCom* ScheduleCom() const { return m_VTScheduleCom.Get(); }

private:
    void tick(float dlt);
    void unregister();

    Ref<VTScheduleCom> m_VTScheduleCom;
    bool m_Registered = false;  // listed in m_VTScheduleCom under m_RegisteredID
    int m_RegisteredID = 0;
    bool m_TimerAdded = false;  // in the scheduler, unless it was removed since
    bool m_EventChecked = false;
};

// Pauses the timer ID on the target object.
class VTSchedulePause : public VTAction {
public:
    VTSceneRef<FsmOwnerDefault> gameObject;
    FsmInt ID;
    void OnInit() override;
    void OnEnter() override;
};

// Resumes the timer ID on the target object.
class VTScheduleResume : public VTAction {
public:
    VTSceneRef<FsmOwnerDefault> gameObject;
    FsmInt ID;
    void OnInit() override;
    void OnEnter() override;
};

}  // namespace escape
