#pragma once
// Registers the inventory's classes for data: drag and drop, the bag and the
// item drags (idempotent).
namespace escape {

void RegisterInventoryTypes();

}  // namespace escape
