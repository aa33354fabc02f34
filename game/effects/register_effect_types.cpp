/*
 * Makes the effect components known to the global class registry by name, with the fields and
 * methods listed for each, then does the same for the level behaviours. The whole list runs under
 * one once_flag, so concurrent callers wait for the first to finish and later calls do nothing.
 */
#include "game/effects/register_effect_types.h"

#include <mutex>

#include "engine/core/class_registry.h"
#include "game/effects/block_shake.h"
#include "game/effects/click_effect_manager.h"
#include "game/effects/levels/register_level_behaviours.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite.h"
#include "game/effects/point_tween.h"
#include "game/effects/scene_behaviours.h"
#include "game/effects/shake_camera.h"
#include "game/effects/tauch.h"
#include "game/effects/text_under_line.h"

namespace escape {

void RegisterEffectTypes() {
    static std::once_flag once;
    // If a registration throws, call_once leaves the flag unset and the next call starts the list
    // again from the top.
    std::call_once(once, [] {
        auto& r = ClassRegistry::Global();
        // Stop only raises isStop, and the run goes back to the first point when it next checks
        // the flag; OverAnim ends the routine and leaves the object where it is.
        r.Register<PointTween>("PointTween")
            .Field("pointList", &PointTween::pointList)
            .Field("pointDelayTime", &PointTween::pointDelayTime)
            .Field("time", &PointTween::time)
            .Field("isPlaying", &PointTween::isPlaying)
            .Field("space", &PointTween::space)
            .Field("isLoop", &PointTween::isLoop)
            .Field("isPingPong", &PointTween::isPingPong)
            .Field("isAutoPlay", &PointTween::isAutoPlay)
            .Field("isDisappear", &PointTween::isDisappear)
            .Field("isPause", &PointTween::isPause)
            .Field("isStop", &PointTween::isStop)
            .Field("disType", &PointTween::disType)
            .Method("Play", &PointTween::Play)
            .Method("Stop", &PointTween::Stop)
            .Method("Pause", &PointTween::Pause)
            .Method("Continue", &PointTween::Continue)
            .Method("OverAnim", &PointTween::OverAnim)
            .Method("Clear", &PointTween::Clear)
            .Method("Init", &PointTween::Init);
        // OnEnable copies shakeFps and setShakeTime and resets shakeDelta to 0.005, so the first
        // two must be set before enabling and shakeDelta after it; shakeLevel is read at each
        // jitter.
        r.Register<ShakeCamera>("ShakeCamera")
            .Field("shakeLevel", &ShakeCamera::shakeLevel)
            .Field("setShakeTime", &ShakeCamera::setShakeTime)
            .Field("shakeFps", &ShakeCamera::shakeFps)
            .Field("shakeDelta", &ShakeCamera::shakeDelta)
            .Method("Speed", &ShakeCamera::Speed)
            .Method("Stop", &ShakeCamera::Stop);
        r.Register<Shake_Level30>("Shake_Level30").Base<ShakeCamera>().Method("StartShake", &Shake_Level30::StartShake);
        r.Register<BlockShake>("BlockShake")
            .Field("shakeAmount", &BlockShake::shakeAmount)
            .Field("speed", &BlockShake::speed)
            .Method("StartShake", &BlockShake::StartShake)
            .Method("EndShake", &BlockShake::EndShake);
        // Registered without its Rezo namespace, so lookups use the bare class name.
        r.Register<Rezo::ClickEffectManager>("ClickEffectManager")
            .Field("isEffect", &Rezo::ClickEffectManager::isEffect)
            .Method("Create", &Rezo::ClickEffectManager::Create);
        r.Register<TextUnderLine>("TextUnderLine")
            .Method("CreateUnderLine", &TextUnderLine::CreateUnderLine)
            .Method("AddTriggerListener", &TextUnderLine::AddTriggerListener);
        r.Register<Tauch>("Tauch")
            .Field("offsetTime", &Tauch::offsetTime)
            .Field("SlidingDistance", &Tauch::SlidingDistance);
        r.Register<HideGameObjectScript>("HideGameObjectScript");
        r.Register<OpenScene>("OpenScene").Method("AnimEnd", &OpenScene::AnimEnd);
        // startIcon is read when AddEvent runs, so it has to be set by then; fsm is looked up only
        // when the button is pushed.
        r.Register<StartEvent>("StartEvent")
            .Field("fsm", &StartEvent::fsm)
            .Field("startIcon", &StartEvent::startIcon)
            .Method("AddEvent", &StartEvent::AddEvent);
        RegisterLevelBehaviourTypes();
    });
}

}  // namespace escape
