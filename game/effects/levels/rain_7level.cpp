/*
 * Produces rain from one template: a spawner routine keeps placing copies, and each copy then
 * moves and retires itself without further word from the spawner.
 */
#include "game/effects/levels/rain_7level.h"

#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "game/effects/effects_random.h"
#include "game/effects/levels/level_helpers.h"

namespace escape {

namespace {
constexpr const char* kDropTemplate = "sc_sw7_rain";
}

void yu_7Level::OnStart() { yu = RunContext::Current().Find(kDropTemplate); }

void yu_7Level::StartRain() { async = StartRoutine(Raining(), "Rain"); }

Routine yu_7Level::Raining() {
    for (;;) {
        co_await WaitSeconds(0.01);
        if (SceneObject* drop = SpawnCopy(yu.Get(), GetTransform()))
            drop->GetTransform()->SetLocalPosition({EffectsRandomFloat(-1, 2.2f), 0.66f, 0});
    }
}

void Rain_7Level::OnUpdate() {
    // The template itself stays where the scene put it.
    if (Owner()->Name() == kDropTemplate) return;
    Transform* tf = GetTransform();
    tf->SetLocalPosition(tf->LocalPosition() - Vec3{0, FrameDelta(), 0});
    // The fall changes the local position but the limit is a world height, so the spawner's own
    // height decides how far a drop falls.
    if (tf->Position().y <= -0.3f) DestroyAtFrameEnd(Owner());
}

}  // namespace escape
