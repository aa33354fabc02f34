#pragma once
// Implementations that the layers above give one run, found by the interface
// they implement. They live in the run's own services, so every run starts
// with none and two runs of one process never see each other's.
//
//   RZRunServices::Provide<IRZDirectorUi>(run, std::make_shared<MyUi>());
//   if (IRZDirectorUi* ui = RZRunServices::Find<IRZDirectorUi>(run)) ...
//
// Shared ownership lets one object stand behind several interfaces.
#include <memory>
#include <utility>

#include "engine/core/run.h"

namespace escape {

class RZRunServices {
public:
    // Gives `run` the implementation of I (replacing the one it had; nullptr removes it).
    template <class I>
    static void Provide(RunContext& run, std::shared_ptr<I> implementation) {
        run.Service<Slot<I>>().implementation = std::move(implementation);
    }
    // The implementation of I that `run` was given, or nullptr.
    template <class I>
    static I* Find(RunContext& run) {
        Slot<I>* slot = run.FindService<Slot<I>>();
        return slot ? slot->implementation.get() : nullptr;
    }
    // The same for the current run (nullptr without one).
    template <class I>
    static I* Find() {
        RunContext* run = RunContext::CurrentOrNull();
        return run ? Find<I>(*run) : nullptr;
    }

private:
    template <class I>
    struct Slot {
        std::shared_ptr<I> implementation;
    };
};

}  // namespace escape
