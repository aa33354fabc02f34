#pragma once
// Jitters its object around its rest position from the start until EndShake.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace escape {

class BlockShake : public Component {
public:
    float shakeAmount = 0.2f;
    bool is_shake = false;
    Vec3 first_pos;
    float speed = 0.1f;

    void StartShake() { is_shake = true; }
    // Back to the rest x and z, keeping the last shaken height.
    void EndShake();

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace escape
