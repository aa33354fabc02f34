#pragma once
// Shakes the camera on its object by jittering its viewport rectangle; the
// viewport is whole again whenever the component is disabled.
#include "engine/core/camera.h"
#include "engine/core/component.h"

namespace escape {

class ShakeCamera : public Component {
public:
    float shakeLevel = 3;
    float setShakeTime = 1000000;
    float shakeFps = 45;
    bool isshakeCamera = false;
    float fps = 45;
    float shakeTime = 0;
    float frameTime = 0;
    float shakeDelta = 0.005f;
    Ref<Camera> selfCamera;

    void Speed(float speed) { shakeLevel = speed; }
    void Stop() { shakeTime = 0; }

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

protected:
    // Level 30's shaker prepares on enabling but waits for StartShake.
    bool shakeOnEnable_ = true;
};

// Level 30: a shorter, weaker shake that a machine starts.
class Shake_Level30 : public ShakeCamera {
public:
    Shake_Level30() {
        shakeLevel = 2;
        setShakeTime = 0.3f;
        shakeFps = 45;
        shakeOnEnable_ = false;
    }
    void StartShake() { isshakeCamera = true; }
};

}  // namespace escape
