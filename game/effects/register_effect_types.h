#pragma once

namespace escape {

// The effect and level-behaviour components, their fields and the operations
// level machines call (idempotent).
void RegisterEffectTypes();

}  // namespace escape
