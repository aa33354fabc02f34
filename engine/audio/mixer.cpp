/*
 * Holds the run's mixer backend, putting a headless one in place at construction and whenever null
 * is set, so Backend() has an object to return.
 */
#include "engine/audio/mixer.h"

#include "engine/audio/headless_mixer.h"
#include "engine/core/run.h"

namespace escape {

Mixer::Mixer() : backend_(std::make_unique<HeadlessMixer>()) {}
Mixer::~Mixer() = default;

Mixer& Mixer::Current() { return RunContext::Current().Service<Mixer>(); }

void Mixer::SetBackend(std::unique_ptr<MixerBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessMixer>();
}

}  // namespace escape
