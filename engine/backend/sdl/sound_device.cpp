/*
 * Opens a sound device and hands ownership of it to the run's mixer; a failed open leaves the
 * mixer untouched, so a caller may ignore the result and carry on.
 */
#include "engine/backend/sdl/sound_device.h"

#include "engine/audio/mixer.h"
#include "engine/backend/sdl/sdl_mixer.h"
#include "engine/core/log.h"
#include "engine/core/run.h"

namespace escape {

std::unique_ptr<MixerBackend> OpenSoundDevice(std::string& error) { return SdlMixer::Open(error); }

bool InstallSoundDevice(RunContext& run) {
    std::string error;
    auto device = OpenSoundDevice(error);
    if (!device) {
        Log::Info("audio: no sound device (" + error + "); sounds are timed but silent");
        return false;
    }
    run.Service<Mixer>().SetBackend(std::move(device));
    return true;
}

}  // namespace escape
