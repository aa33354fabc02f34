#include "game/effects/levels/register_level_behaviours.h"

#include "engine/core/class_registry.h"

namespace escape {

void RegisterLevelBehaviourTypes() {
    auto& r = ClassRegistry::Global();
    (void)r;
}

}  // namespace escape
