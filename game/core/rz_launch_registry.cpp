/*
 * Keeps a process-wide table from module and class name to a factory, and makes launch objects
 * from it under those names.
 */
#include <map>
#include <mutex>

#include "game/core/rz_launch_app.h"

namespace escape {

namespace {
// Launch classes are part of the program, like the class registry: one table
// for the process, filled at registration.
struct Table {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, RZLaunchRegistry::Factory, std::less<>> factories;
};
Table& Factories() {
    static Table table;
    return table;
}
}  // namespace

void RZLaunchRegistry::Add(std::string module, std::string className, Factory factory) {
    auto& t = Factories();
    std::lock_guard lock(t.mutex);
    // Registering a pair of names again replaces its earlier factory.
    t.factories[{std::move(module), std::move(className)}] = std::move(factory);
}

void RZLaunchRegistry::Remove(std::string_view module, std::string_view className) {
    auto& t = Factories();
    std::lock_guard lock(t.mutex);
    t.factories.erase({std::string(module), std::string(className)});
}

std::unique_ptr<RZLaunchApp> RZLaunchRegistry::Create(std::string_view module, std::string_view className) {
    Factory factory;
    {
        auto& t = Factories();
        std::lock_guard lock(t.mutex);
        auto it = t.factories.find(std::make_pair(std::string(module), std::string(className)));
        if (it == t.factories.end()) return nullptr;
        // The factory is copied so that it runs after the lock is released; a launch class whose
        // constructor registers or creates another would otherwise lock the same mutex twice.
        factory = it->second;
    }
    return factory ? factory() : nullptr;
}

}  // namespace escape
