#pragma once
// Raised as a level ends, won or lost, first of all that the ending does:
// what is built on the level flow and must not outlast the level (the drag
// in progress) listens here, so the level flow needs to know none of it.
#include "engine/core/run.h"
#include "engine/core/signal.h"

namespace escape {

struct LevelEnding {
    Signal<> ending;

    // The run's.
    static LevelEnding& Get() { return RunContext::Current().Service<LevelEnding>(); }
};

}  // namespace escape
