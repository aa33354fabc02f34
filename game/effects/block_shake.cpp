/*
 * Each frame the object is placed at the x and y recorded in OnStart plus a fresh random offset,
 * so offsets never add up; with the defaults each stays within 0.2 * 0.1 = 0.02 units.
 */
#include "game/effects/block_shake.h"

#include "engine/core/transform.h"
#include "game/effects/effects_random.h"

namespace escape {

void BlockShake::OnStart() {
    first_pos = GetTransform()->LocalPosition();
    is_shake = true;
}

void BlockShake::OnUpdate() {
    if (!is_shake) return;
    const Vec3 offset = EffectsInsideUnitSphere() * shakeAmount * speed;
    const Vec3 cur = GetTransform()->LocalPosition();
    GetTransform()->SetLocalPosition({first_pos.x + offset.x, first_pos.y + offset.y, cur.z});
}

void BlockShake::EndShake() {
    is_shake = false;
    first_pos.y = GetTransform()->LocalPosition().y;
    GetTransform()->SetLocalPosition(first_pos);
}

}  // namespace escape
