#pragma once
// Registers the in-level screens' views for data (idempotent).
namespace escape {
void RegisterScreenTypes();
}
