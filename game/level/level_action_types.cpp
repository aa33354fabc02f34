#include "game/level/register_level_types.h"

namespace escape {

// The game's state actions register here as they land.
void RegisterLevelActionTypes() {}

}  // namespace escape
