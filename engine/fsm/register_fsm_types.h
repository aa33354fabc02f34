#pragma once

namespace escape {

// Registers the state-machine component, the action base and the stock
// actions with the class registry (idempotent). Call before loading scenes
// that hold machines.
void RegisterFsmTypes();

}  // namespace escape
