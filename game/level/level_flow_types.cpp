#include "game/level/register_level_types.h"

namespace escape {

// The level flow's components register here as they land.
void RegisterLevelFlowTypes() {}

}  // namespace escape
