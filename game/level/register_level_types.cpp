/*
 * Runs both halves of the level layer's registration, actions first.
 */
#include "game/level/register_level_types.h"

namespace escape {

void RegisterLevelTypes() {
    RegisterLevelActionTypes();
    RegisterLevelFlowTypes();
}

}  // namespace escape
