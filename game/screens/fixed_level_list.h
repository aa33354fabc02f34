#pragma once
// The level select's fixed list of thirty levels (its component is named
// ItemSpecification). For now it holds the level-over handler
// that the launch adds to LevelManager::LevelOverAction.
#include "engine/core/component.h"

namespace escape {

class ItemSpecification : public Component {
public:
    // After the last level of a chain: from "s29" straight on to "s30" when the
    // player has opened it, otherwise (and after "s30") back to the level
    // select; after any other last level nothing happens.
    static void LevelOver();
};

}  // namespace escape
