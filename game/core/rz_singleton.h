#pragma once
// The base of the framework's managers: one lazily created instance of T per
// run, made with T's parameterless constructor the first time SP() is read,
// exactly once even when several threads read it first at the same time.
// A new run (a new RunContext) starts with no instance.
//
//   class LevelManager : public RZSingleton<LevelManager> { ... };
//   LevelManager::SP().CreateLevel(3);
#include <memory>
#include <mutex>

#include "engine/core/run.h"

namespace escape {

template <class T>
class RZSingleton {
public:
    static T& SP() {
        SingleNested& holder = RunContext::Current().Service<SingleNested>();
        // Created outside the run's service lock, so T's constructor may read
        // other singletons.
        std::call_once(holder.once, [&holder] { holder._instance.reset(new T()); });
        return *holder._instance;
    }

protected:
    RZSingleton() = default;
    ~RZSingleton() = default;

private:
    struct SingleNested {
        std::once_flag once;
        std::unique_ptr<T> _instance;
    };
};

}  // namespace escape
