#pragma once
// Registers every class that scenes and templates may name, engine and
// framework alike (idempotent).
namespace escape {
void RegisterAllTypes();
}
