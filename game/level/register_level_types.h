#pragma once
// Registers the level layer's classes for data: the game's state actions and
// the level flow's components (idempotent).
namespace escape {

void RegisterLevelTypes();
// The two halves, each with the classes of its own files.
void RegisterLevelActionTypes();
void RegisterLevelFlowTypes();

}  // namespace escape
