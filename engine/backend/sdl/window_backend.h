#pragma once
// The desktop backend: an SDL window (resizable, portrait by default, F11 or
// --fullscreen for full screen), drawn by the accelerated renderer when there
// is one, paced to the display; window, mouse, finger and key events become
// the run's application events and input; sound through SDL2_mixer.
#include <memory>

#include "engine/backend/backend.h"

namespace escape {

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options);

}  // namespace escape
