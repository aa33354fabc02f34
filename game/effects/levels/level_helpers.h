#pragma once
// What the level behaviours share: switching a machine to a named state,
// sprites and the frame's time (spawning: copy_spawner.h).
#include <memory>
#include <string_view>

#include "engine/core/core_fwd.h"
#include "engine/core/math.h"

namespace escape {

class StateMachine;
class Sprite;

// Switches the machine to its state `name`; nothing without a machine.
void SwitchState(StateMachine* machine, std::string_view name);
// The sprite shown by the object's sprite renderer, or nullptr.
std::shared_ptr<Sprite> SpriteOf(const SceneObject* object);
void SetSpriteOf(SceneObject* object, std::shared_ptr<Sprite> sprite);
float FrameDelta();
void DestroyAtFrameEnd(Object* target);

}  // namespace escape
