/*
 * Fills the global class registry with the level's components and machine actions, each under a
 * string name with the fields and methods that can be reached by name. The engine's FSM types and
 * the audio types are registered first, then the components, then the actions, whose base is given
 * as FsmAction. The strings are keys for data written outside the code, so renaming a member does
 * not call for changing its string, while changing a string cuts off data that uses it.
 */
#include <mutex>

#include "engine/core/class_registry.h"
#include "engine/fsm/register_fsm_types.h"
#include "game/audio/rz_audio_manager.h"
#include "game/level/actions/vt_achievement.h"
#include "game/level/actions/vt_animator_actions.h"
#include "game/level/actions/vt_audio_actions.h"
#include "game/level/actions/vt_click_event.h"
#include "game/level/actions/vt_destroy_self.h"
#include "game/level/actions/vt_level_end_actions.h"
#include "game/level/actions/vt_schedule_actions.h"
#include "game/level/actions/vt_stage_actions.h"
#include "game/level/actions/vt_state_actions.h"
#include "game/level/actions/vt_touch_ban.h"
#include "game/level/actions/vt_vector2_distance.h"
#include "game/level/register_level_types.h"
#include "game/level/shcedule_time.h"
#include "game/level/vt_fsm_controller.h"
#include "game/level/vt_schedule_com.h"

namespace escape {

void RegisterLevelActionTypes() {
    static std::once_flag once;
    // A repeated call does nothing, and one made from another thread at the same time waits until
    // the registration is complete. The registrars called inside must not call this function back,
    // as call_once would then wait on itself.
    std::call_once(once, [] {
        RegisterFsmTypes();
        RegisterGameAudioTypes();  // VTAudioCtrl, which VTAudioPlay adds
        auto& r = ClassRegistry::Global();

        r.Register<VTFsmController>("VTFsmController");
        r.Register<VTScheduleCom>("VTScheduleCom");
        // Its three methods are registered besides the field, with the spelling of the class, and
        // a lookup needs exactly that spelling.
        r.Register<ShceduleTime>("ShceduleTime")
            .Field("delay", &ShceduleTime::delay)
            .Method("StartShcedule", &ShceduleTime::StartShcedule)
            .Method("PauseShcedule", &ShceduleTime::PauseShcedule)
            .Method("ResumeShcedule", &ShceduleTime::ResumeShcedule);

        // No fields: clearing the restart flag takes no parameter.
        r.Register<VTInitState>("VTInitState").Base<FsmAction>();
        // FsmComponent is a VTSceneRef, so its codec lets the file load when the reference finds
        // nothing, and the action reports it in OnInit.
        r.Register<VTFsmChangeState>("VTFsmChangeState")
            .Base<FsmAction>()
            .Field("FsmComponent", &VTFsmChangeState::FsmComponent)
            .Field("StateName", &VTFsmChangeState::StateName);
        // The class also implements IVTEventListener, but only FsmAction is named to the registry
        // as its base.
        r.Register<VTAnimatorEventToState>("VTAnimatorEventToState")
            .Base<FsmAction>()
            .Field("FsmComponent", &VTAnimatorEventToState::FsmComponent)
            .Field("StateName", &VTAnimatorEventToState::StateName)
            .Field("listenerEvent", &VTAnimatorEventToState::listenerEvent)
            .Field("eatEvents", &VTAnimatorEventToState::eatEvents);
        // The click hook is left out: its listener and connection are made on entering and are not
        // data.
        r.Register<VTClickEvent>("VTClickEvent")
            .Base<FsmAction>()
            .Field("EventTarget", &VTClickEvent::EventTarget)
            .Field("Event", &VTClickEvent::Event);
        r.Register<VTAnimatorPlay>("VTAnimatorPlay")
            .Base<FsmAction>()
            .Field("gameObject", &VTAnimatorPlay::gameObject)
            .Field("stateName", &VTAnimatorPlay::stateName)
            .Field("layer", &VTAnimatorPlay::layer)
            .Field("normalizedTime", &VTAnimatorPlay::normalizedTime)
            .Field("everyFrame", &VTAnimatorPlay::everyFrame);
        r.Register<VTAnimatorStop>("VTAnimatorStop")
            .Base<FsmAction>()
            .Field("gameObject", &VTAnimatorStop::gameObject)
            .Field("stateName", &VTAnimatorStop::stateName)
            .Field("layer", &VTAnimatorStop::layer)
            .Field("normalizedTime", &VTAnimatorStop::normalizedTime);
        r.Register<VTAnimatorStopStart>("VTAnimatorStopStart")
            .Base<FsmAction>()
            .Field("gameObject", &VTAnimatorStopStart::gameObject)
            .Field("stateName", &VTAnimatorStopStart::stateName)
            .Field("layer", &VTAnimatorStopStart::layer);
        r.Register<VTDestroySelf>("VTDestroySelf")
            .Base<FsmAction>()
            .Field("gameObject", &VTDestroySelf::gameObject)
            .Field("delay", &VTDestroySelf::delay);
        r.Register<VTTouchBan>("VTTouchBan")
            .Base<FsmAction>()
            .Field("IsGlobal", &VTTouchBan::IsGlobal)
            .Field("Ban", &VTTouchBan::Ban);
        // everyFrame is a plain bool, so it is fixed by the data, unlike the three Fsm parameters,
        // which can be tied to variables.
        r.Register<VTVector2Distance>("VTVector2Distance")
            .Base<FsmAction>()
            .Field("oneVariable", &VTVector2Distance::oneVariable)
            .Field("towVariable", &VTVector2Distance::towVariable)
            .Field("storeDistance", &VTVector2Distance::storeDistance)
            .Field("everyFrame", &VTVector2Distance::everyFrame);
        // sprite is inherited from VTGameEnd, which is not registered, so the winning and the
        // losing action each list it themselves. The win flag and the panel come from their
        // constructors and cannot be set by data.
        r.Register<VTGameWin>("VTGameWin").Base<FsmAction>().Field("sprite", &VTGameWin::sprite);
        r.Register<VTGameLose>("VTGameLose").Base<FsmAction>().Field("sprite", &VTGameLose::sprite);

        r.Register<VTSetStage>("VTSetStage").Base<FsmAction>().Field("Stage", &VTSetStage::Stage);
        r.Register<VTCameraVisbleStageBox>("VTCameraVisbleStageBox")
            .Base<FsmAction>()
            .Field("Visble", &VTCameraVisbleStageBox::Visble);

        // Only the parameters are listed; the flags for the timer and its listing are runtime
        // state that starts from the member defaults.
        r.Register<VTSchedule>("VTSchedule")
            .Base<FsmAction>()
            .Field("ID", &VTSchedule::ID)
            .Field("Interval", &VTSchedule::Interval)
            .Field("Delay", &VTSchedule::Delay)
            .Field("Pasued", &VTSchedule::Pasued)
            .Field("ExitRemove", &VTSchedule::ExitRemove)
            .Field("Event", &VTSchedule::Event);
        r.Register<VTSchedulePause>("VTSchedulePause")
            .Base<FsmAction>()
            .Field("gameObject", &VTSchedulePause::gameObject)
            .Field("ID", &VTSchedulePause::ID);
        r.Register<VTScheduleResume>("VTScheduleResume")
            .Base<FsmAction>()
            .Field("gameObject", &VTScheduleResume::gameObject)
            .Field("ID", &VTScheduleResume::ID);

        r.Register<VTAudioPlay>("VTAudioPlay")
            .Base<FsmAction>()
            .Field("audioClip", &VTAudioPlay::audioClip)
            .Field("isLoop", &VTAudioPlay::isLoop)
            .Field("delayTime", &VTAudioPlay::delayTime)
            .Field("stopOnExit", &VTAudioPlay::stopOnExit);
        r.Register<VTAudioStop>("VTAudioStop").Base<FsmAction>().Field("audioClip", &VTAudioStop::audioClip);

        r.Register<VTAchievement>("VTAchievement").Base<FsmAction>().Field("AchievementID", &VTAchievement::AchievementID);
    });
}

}  // namespace escape
