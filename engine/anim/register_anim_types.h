#pragma once

namespace escape {

// Registers the animator, the particle system and the clip resource kind
// (idempotent).
void RegisterAnimTypes();

}  // namespace escape
