/*
 * Jitters the viewport offset at a limited rate until a countdown runs out, working on copies of
 * the rate and duration that OnEnable takes.
 */
#include "game/effects/shake_camera.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/effects/effects_random.h"

namespace escape {

void ShakeCamera::OnEnable() {
    if (shakeOnEnable_) isshakeCamera = true;
    selfCamera = Owner()->GetComponent<Camera>();
    // Already more than 1/45 s, so at the default rate the first shaking update jitters at once.
    frameTime = 0.03f;
    shakeDelta = 0.005f;
    fps = shakeFps;
    shakeTime = setShakeTime;
}

void ShakeCamera::OnUpdate() {
    if (!isshakeCamera || shakeTime <= 0) return;
    const float dt = GameTime().deltaTime;
    shakeTime -= dt;
    if (shakeTime <= 0) {
        SetEnabled(false);
        return;
    }
    frameTime += dt;
    if (1 / fps < frameTime) {
        frameTime = 0;
        if (selfCamera.Get()) {
            const float r1 = EffectsRandomFloat(0, 1);
            const float r2 = EffectsRandomFloat(0, 1);
            // With shakeDelta 0.005 and shakeLevel 3 each offset lies between -0.005 and 0.01; at
            // level 2 the range is even about zero.
            selfCamera->rect = Rect{shakeDelta * (shakeLevel * r1 - 1), shakeDelta * (shakeLevel * r2 - 1), 1, 1};
        }
    }
}

void ShakeCamera::OnDisable() {
    if (selfCamera.Get()) selfCamera->rect = Rect{0, 0, 1, 1};
    isshakeCamera = false;
}

}  // namespace escape
