#pragma once
// The framework's JPEG writer, answered by the platform backend.
#include "engine/core/core_fwd.h"

namespace escape::app {

// Puts a writer backed by the backend's image encoder into the run.
void InstallJpegWriter(RunContext& run);

}  // namespace escape::app
