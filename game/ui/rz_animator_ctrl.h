#pragma once
// A wrapper around the animator on its object, with completion callbacks.
// The clips call onRZAnimateComplete and onRZEvent(name) through animation events.
#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"

namespace escape {

class RZAnimatorCtrl : public Component {
public:
    bool m_IsAutoPlay = false;
    std::function<void(const std::string& clipName)> onComplete;
    std::function<void(const std::string& clipName)> onLoopComplete;
    std::function<void(const std::string& clipName, const std::string& eventName)> onEvent;
    Ref<Animator> m_animator;
    std::string m_clipName;
    AnimatorStateInfo m_curAnimationState;  // nothing reads it

    void OnStart() override;

    void Play(std::string name);
    void Play(const std::string& name, int layer, float normalizedTime);
    void Stop();
    void Pasue();
    void Resume();
    // Shows the first (StopBegain) or last (StopEnd) frame of `name` and stops there.
    void StopBegain(std::string name);
    void StopEnd(std::string name);

    // Called by animation events.
    void onRZAnimateComplete();
    void onRZEvent(std::string eventName);

private:
    void StopAt(const std::string& name, float normalizedTime);
};

}  // namespace escape
