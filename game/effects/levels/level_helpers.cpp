#include "game/effects/levels/level_helpers.h"

#include "engine/core/object_store.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/fsm/state_machine.h"
#include "engine/render/sprite_renderer.h"

namespace escape {

void SwitchState(StateMachine* machine, std::string_view name) {
    if (!machine) return;
    // A machine just activated would otherwise enter its start state after
    // the switch, at its first frame, and undo it.
    if (!machine->Initialised() && machine->IsActiveAndEnabled()) machine->Initialise();
    machine->SetState(name);
}

std::shared_ptr<Sprite> SpriteOf(const SceneObject* object) {
    auto* r = object ? object->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->sprite : nullptr;
}

void SetSpriteOf(SceneObject* object, std::shared_ptr<Sprite> sprite) {
    if (auto* r = object ? object->GetComponent<SpriteRenderer>() : nullptr) r->sprite = std::move(sprite);
}

float FrameDelta() { return GameTime().deltaTime; }

void DestroyAtFrameEnd(Object* target) {
    if (target) RunContext::Current().Objects().Destroy(target);
}

}  // namespace escape
