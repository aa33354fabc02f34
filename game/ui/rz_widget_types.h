#pragma once

namespace escape {

// Registers the widgets and image effects (RZButtonScale ... RZBloomComponent)
// with the class registry, with their fields and the methods data may call
// (idempotent).
void RegisterRZWidgetTypes();

}  // namespace escape
