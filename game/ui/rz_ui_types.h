#pragma once
// Registers the UI framework's classes for data (and the director's).
// Idempotent; the application calls it at start-up. The director's UI side is
// given to each run apart (InstallGameUiServices, rz_director_ui.h).
namespace escape {

void RegisterGameUiTypes();

}  // namespace escape
