#pragma once
// Opening an address in the desktop's browser. Only http: and https:
// addresses made of the characters an address may hold are opened, and the
// opener gets the address as one element of an argument vector, never
// through a shell; anything else is refused and logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace escape {

// Starts a program with an argument vector (argv[0] is the program); false
// when it could not be started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;

class OpenAddress {
public:
    OpenAddress() = delete;
    static constexpr const char* kOpener = "xdg-open";

    // An http: or https: scheme (any case), a non-empty host, and only the
    // unreserved, reserved and '%' characters of an address (no spaces,
    // quotes, control characters or other bytes).
    static bool IsOpenable(std::string_view address);
    // Refuses (logged) or launches {kOpener, address}; true when launched.
    static bool Open(std::string_view address);
    // The run's launcher (tests record); an empty one restores the default,
    // which spawns the program without a shell and reaps it.
    static void SetLauncher(ProgramLauncher launcher);
    static bool SpawnProgram(const std::vector<std::string>& argv);
};

}  // namespace escape
