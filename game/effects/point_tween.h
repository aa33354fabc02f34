#pragma once
// Moves its object along a list of points: once, looping, or back and forth.
// The motion is frame-based (a whole pass takes about 50 x `time` frames),
// not driven by the frame time.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace escape {

enum class DisappearType : int32_t { Destroy = 0, Disable = 1 };

class PointTween : public Component {
public:
    std::function<void()> pointEndAction;  // not serialised: set by code
    std::vector<Vec3> pointList;
    float pointDelayTime = 0;  // real seconds
    float time = 1;
    bool isPlaying = false;
    int space = 1;  // 1: local positions; 0: world positions
    bool isLoop = false;
    bool isPingPong = false;
    bool isAutoPlay = false;
    bool isDisappear = false;
    bool isPause = false;
    bool isStop = false;
    DisappearType disType = DisappearType::Destroy;

    void Play();
    void Stop() { isStop = true; }
    void Pause() { isPause = true; }
    void Continue() { isPause = false; }
    void OverAnim() { StopAllRoutines(); }
    void Clear();
    void Init(int type);
    Routine PlayAnimation(int type, float delayTime, float runTime, int runSpace, int startIndex, float progress);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Place(Vec3 p, int runSpace);
};

}  // namespace escape
