#pragma once
// Registers the UI framework's classes for data and fills the director's UI
// hooks: the input module on the director's host object, the canvas found in
// the "RZUICanvas" template, its camera, and the 2D ray caster on each
// scene's main camera. Idempotent; the application calls it at start-up.
namespace escape {

void RegisterGameUiTypes();

}  // namespace escape
