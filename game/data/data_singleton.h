#pragma once
// The per-run singleton base of the data managers: one instance per run,
// created at the first read of SP() and kept until the run ends.
#include "engine/core/run.h"

namespace escape {

template <class T>
class DataSingleton {
public:
    static T& SP() { return RunContext::Current().Service<T>(); }

protected:
    DataSingleton() = default;
    ~DataSingleton() = default;
};

// The base every manager of this folder derives from.
template <class T>
using DataManagerBase = DataSingleton<T>;

}  // namespace escape
