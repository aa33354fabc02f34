#pragma once
// The game's launch class: the director creates it by the module and class
// names of the engine configuration and calls StartUp() once.
//
// Launch classes are registered by module and class name:
//   RZLaunchRegistry::Register<Launch>("EscapeGame", "Launch");
// Registering a class that is not an RZLaunchApp is allowed; creating it
// yields nothing, which the director reports as a missing launch class.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace escape {

class RZLaunchApp {
public:
    virtual ~RZLaunchApp() = default;
    virtual void StartUp() = 0;

protected:
    RZLaunchApp() = default;
};

class RZLaunchRegistry {
public:
    using Factory = std::function<std::unique_ptr<RZLaunchApp>()>;

    template <class T>
    static void Register(std::string module, std::string className) {
        if constexpr (std::is_base_of_v<RZLaunchApp, T>) {
            Add(std::move(module), std::move(className), [] { return std::unique_ptr<RZLaunchApp>(new T()); });
        } else {
            Add(std::move(module), std::move(className), [] {
                T discarded{};  // made, but it is no launch class
                (void)discarded;
                return std::unique_ptr<RZLaunchApp>();
            });
        }
    }
    static void Add(std::string module, std::string className, Factory factory);
    static void Remove(std::string_view module, std::string_view className);
    // A new instance, or nullptr when nothing usable is registered under the names.
    static std::unique_ptr<RZLaunchApp> Create(std::string_view module, std::string_view className);
};

}  // namespace escape
