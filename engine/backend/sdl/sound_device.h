#pragma once
// Opens the sound device for a run. (No SDL types here.)
#include <memory>
#include <string>

#include "engine/core/core_fwd.h"

namespace escape {

class MixerBackend;

// The SDL2_mixer backend on the default sound device; nullptr with the
// reason in `error` when there is no device.
std::unique_ptr<MixerBackend> OpenSoundDevice(std::string& error);
// Makes the SDL2_mixer backend the run's mixer. Without a sound device the
// run keeps the headless mixer, one log line says so, and false is returned.
bool InstallSoundDevice(RunContext& run);

}  // namespace escape
