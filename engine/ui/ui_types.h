#pragma once
// Registers the UI toolkit's component classes (and the 2D physics ones they
// build on) for data. Idempotent; call it before loading scenes.
namespace escape {

void RegisterUiTypes();

}  // namespace escape
