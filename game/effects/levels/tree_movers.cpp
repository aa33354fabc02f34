#include "game/effects/levels/tree_movers.h"

#include "engine/core/transform.h"
#include "game/effects/levels/level_helpers.h"

namespace escape {

namespace {
constexpr float kLeftEnd = -8.5f;
constexpr float kSpeed = 4;

// One frame of the slide; a tree already left of the end stays put.
void Slide(Transform* tf, Vec3 restart) {
    Vec3 p = tf->Position();
    if (p.x < kLeftEnd) return;
    p.x -= kSpeed * FrameDelta();
    tf->SetPosition(p);
    if (p.x <= kLeftEnd) tf->SetLocalPosition(restart);
}
}  // namespace

void Tree_Level4::OnUpdate() {
    if (isStart) Slide(GetTransform(), {0, 0, 0});
}

void tree_Level30::OnUpdate() { Slide(GetTransform(), {0, 1, 0}); }

}  // namespace escape
