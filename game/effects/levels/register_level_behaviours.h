#pragma once

namespace escape {

// The per-level behaviours (called by RegisterEffectTypes).
void RegisterLevelBehaviourTypes();

}  // namespace escape
